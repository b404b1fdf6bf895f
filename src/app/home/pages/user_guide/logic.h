#pragma once
// The user guide's address, fetched from the service's configuration once, and
// opened in the default browser on request.
#include "toolkit/observable.h"
#include "toolkit/registry.h"

#include <QString>

#include <qcoro/qcorotask.h>

class UserGuideLogic : public Controller
{
    Q_OBJECT
public:
    Observable<bool> isLoading{true};
    Observable<QString> errorMessage{QString()}; // why no address is available
    Observable<QString> userGuideUrl{QString()};

    void onInit() override;
    QCoro::Task<> loadUserGuide();

    enum class OpenResult {
        Opened,
        CannotOpen, // not a web address, or the system would not open it
        NotAUrl,    // the text does not parse as an address: nothing happens
    };
    OpenResult openUserGuide() const;
};
