#pragma once
// The backend service's addresses: the origin from the deployment settings, the
// object-store prefix and the dialogue address and port fetched at start-up.
#include <QString>

#include <qcoro/qcorotask.h>

class ConfigUtil
{
public:
    static inline QString fullUrl; // set from the deployment settings at first use
    static inline QString ossUrl;  // "" until the configuration reply arrives
    static inline QString wsUrl;
    static inline QString wsPort;

    // Fills fullUrl from the deployment settings (idempotent).
    static void loadDeploymentSettings();
    // Fetches the service's settings; never fails.
    static QCoro::Task<> initialize();
    // A fetch that failed at start (the backend was down) would leave the addresses
    // empty for the whole run: a request that needs one fetches them again first.
    static QCoro::Task<> ensureObjectStore();
    static QCoro::Task<> ensureDialogue();
};
