#pragma once
// The program's delays, periods and time limits, with their real values, grouped
// by the feature that waits. Classes read them through `timings()` when they start
// a wait; tests shorten them with a `TimingsOverride`. (Animation lengths that
// nothing waits on stay named in their own files.)
struct Timings
{
    struct Toasts
    {
        int hintMs = 2000;  // styled toast on screen
        int plainMs = 2000; // the toast facility's plain kind
    } toast;

    struct Http
    {
        // REST limit: no bytes for this long, and also the whole reply from the moment
        // it was sent (a reply that trickles in never trips the idle limit).
        int timeoutMs = 40000;
        int expiredLoginMs = 1000; // expired login → login screen pushed
        int pictureMs = 15000;     // a picture loaded from an address, whole reply
    } http;

    // The dialogue connection. Without these limits an endpoint that takes the
    // connection but never answers the upgrade, or a link that dies without a
    // word, would look open for ever.
    struct Socket
    {
        // The connection and its upgrade must be complete within this; the student
        // then reads "连接失败" and may try again.
        int handshakeMs = 10000;
        int pingMs = 10000;    // a ping this often while open...
        int silenceMs = 30000; // ...and a link that stays silent this long is dead
    } socket;

    struct Start
    {
        int askRunningCopyMs = 2000; // a second start waits this long for the running copy
        // Changed preferences reach their file this long after the first change of a
        // batch (and at exit): the login's write lands after the home frame is drawn.
        int preferenceWriteMs = 1000;
    } start;

    struct Home
    {
        int breadcrumbDelayMs = 32; // the breadcrumb fills this long after a selection
        int resizeWaitMs = 1000;    // how long a fold waits for the window's resize
        int foldMs = 300;           // the sidebar's width animation (AccordionX)
    } home;

    struct Interview
    {
        int tickMs = 1000;       // the countdown's tick; read when the count starts
        int heartbeatMs = 10000; // read when the heartbeat starts
        int drawMs = 2000;       // the length of a roulette draw
    } interview;

    struct Lectures
    {
        int settleMs = 300;          // the spinner stays this long after the rows arrived
        int pageReloadDelayMs = 128; // each build of the pager recounts and fetches this much later
    } lectures;

    struct Viewer
    {
        int exitRestoreMs = 100;      // page and zoom back from full screen
        int fullScreenJumpMs = 300;   // full screen goes to its page after the document loaded
        int openingStateMs = 50;      // a document still opening after this shows the loading state
        int openWaitMs = 8;           // a large file opened on a worker is waited for this long at most
        int outlineReadMs = 300;      // the outline is read once page 1 is drawn and the pages are left this long
        int outlineReaderMs = 20'000; // the outline reader's whole run, after which it is stopped
        int downloadIdleMs = 60'000;  // no bytes this long ends a download (the service's own limit is longer)
        // Two such windows in a row below the least pace (TransferPace) end a download
        // that trickles; the installer's download keeps the same pace.
        int downloadPaceWindowMs = 15'000;
    } viewer;

    struct AiBank
    {
        int retryDelayMs = 500;
        int requestTimeoutMs = 180'000; // the service generates the batch on request
    } aiBank;

    struct Tools
    {
        int pullRetryDelayMs = 2000; // wait before each new attempt of a questionnaire pull
        int snackBarMs = 4000;       // the user guide's message bar on screen
    } tools;
};

// The values in force: the real ones unless a `TimingsOverride` is alive.
const Timings &timings();

// Shortens timings for its own lifetime: change them through `->`; the values in
// force before it come back when it ends. Overrides nest (a fixture's, then a
// test's own).
class TimingsOverride
{
public:
    TimingsOverride();
    ~TimingsOverride();
    TimingsOverride(const TimingsOverride &) = delete;
    TimingsOverride &operator=(const TimingsOverride &) = delete;

    Timings *operator->();
    Timings &operator*();

private:
    Timings m_saved;
};
