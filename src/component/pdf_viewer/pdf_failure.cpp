/*
 * Turns a caught exception into a cause, and a cause into the sentence shown to the user.
 */
#include "pdf_failure.h"

PdfFailureCause pdfFailureCause(const std::exception &e)
{
    // The pointer form of the cast gives null for another type instead of throwing.
    if (auto *failure = dynamic_cast<const PdfFailure *>(&e))
        return failure->cause();
    return PdfFailureCause::Unknown;
}

QString pdfFailureText(PdfFailureCause cause)
{
    // Without a default label, compilers can warn about a newly added cause that has no text.
    // Unknown leaves the switch and gets the general sentence below.
    switch (cause) {
    case PdfFailureCause::Network:
        return QStringLiteral("网络连接失败，请检查网络后重试");
    case PdfFailureCause::Timeout:
        return QStringLiteral("下载超时，请稍后重试");
    case PdfFailureCause::Incomplete:
        return QStringLiteral("文件下载不完整，请重试");
    case PdfFailureCause::Server:
        return QStringLiteral("服务器暂时无法提供该文件，请稍后重试");
    case PdfFailureCause::Empty:
        return QStringLiteral("服务器返回的文件为空，请稍后重试");
    case PdfFailureCause::TooLarge:
        return QStringLiteral("文件超出大小上限，无法下载");
    case PdfFailureCause::DamagedCopy:
        return QStringLiteral("本地文件已损坏并已删除，请再次点击重新下载");
    case PdfFailureCause::Disk:
        return QStringLiteral("无法保存文件，请检查磁盘空间");
    case PdfFailureCause::Cancelled:
        return QStringLiteral("下载已取消");
    case PdfFailureCause::Unknown:
        break;
    }
    return QStringLiteral("文件无法打开，请重试");
}
