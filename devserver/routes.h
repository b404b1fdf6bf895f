#pragma once
// Route tables of the REST service, one function per area.
namespace devserver {

class Backend;
class DialogueChannel;
class ObjectStore;
class RestService;

void registerAccountRoutes(RestService &rest, Backend &backend);
void registerContentRoutes(RestService &rest, Backend &backend, ObjectStore &store);
void registerSubjectRoutes(RestService &rest, Backend &backend);
void registerPsychologyRoutes(RestService &rest, Backend &backend);
void registerTeacherRoutes(RestService &rest, DialogueChannel &channel);

} // namespace devserver
