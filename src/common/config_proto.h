#pragma once
// Reading the configuration reply's data into ConfigUtil (its own header, so that
// the fuzz target reaches it without a request).
#include "json.h"

// Takes the string members "oss_url", "ws_url" and "ws_port", in that order; a
// member of another type throws AppError and leaves the later ones unread.
void applyConfigProto(const json &reply);
