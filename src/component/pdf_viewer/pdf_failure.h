#pragma once
// Why a document could not be shown. The student reads a short cause in Chinese; the
// technical detail (addresses, byte counts, the cipher's or the system's words) goes
// to the console line only.
#include "toolkit/app_error.h"

#include <exception>
#include <utility>

enum class PdfFailureCause {
    Unknown,
    Network,     // no connection, no answer
    Timeout,     // nothing arrived within the idle limit
    Incomplete,  // fewer bytes than announced
    Server,      // an HTTP status other than 200
    Empty,       // a body without bytes
    TooLarge,    // larger than any document the service holds
    DamagedCopy, // the encrypted copy on disk does not decrypt (it has been removed)
    Disk,        // a copy could not be written (disk full, no permission)
    Cancelled,   // no viewer wanted the document any more (nobody is told)
};

class PdfFailure : public AppError
{
public:
    PdfFailure(PdfFailureCause cause, QString detail) : AppError(std::move(detail)), m_cause(cause) { }
    PdfFailureCause cause() const { return m_cause; }

private:
    PdfFailureCause m_cause;
};

// The cause a failure carries; Unknown for any other error.
PdfFailureCause pdfFailureCause(const std::exception &e);
// The student's text for a cause.
QString pdfFailureText(PdfFailureCause cause);
