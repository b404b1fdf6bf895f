#pragma once
// A secret and the forms in which a careless line would print it, and a capture of
// everything the process writes to stdout and stderr.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

struct Secret
{
    std::string name;
    QStringList forms;

    // A text secret (password, token): the text itself and its Base64.
    static Secret text(const std::string &name, const QString &value)
    {
        return {name, {value, QString::fromLatin1(value.toUtf8().toBase64())}};
    }
    // A key: standard and URL-safe Base64, hex, and the start of each, since a line
    // that shows "the first few characters" of a key gives it away all the same.
    static Secret bytes(const std::string &name, const QByteArray &value)
    {
        const QString b64 = QString::fromLatin1(value.toBase64());
        const QString url =
            QString::fromLatin1(value.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        const QString hex = QString::fromLatin1(value.toHex());
        return {name, {b64, url, hex, b64.left(12), url.left(12), hex.left(16)}};
    }
    // The first form found in `haystack` (hex in either case), or "".
    QString foundIn(const QString &haystack) const
    {
        for (const QString &form : forms)
            if (!form.isEmpty() && haystack.contains(form, Qt::CaseInsensitive))
                return form;
        return {};
    }
};

// Sends file descriptors 1 and 2 into a temporary file until finish().
class OutputCapture
{
public:
    OutputCapture()
    {
        m_file.open();
        flushAll();
        m_out = dup(1);
        m_err = dup(2);
        dup2(m_file.handle(), 1);
        dup2(m_file.handle(), 2);
    }
    ~OutputCapture() { finish(); }
    // Restores the descriptors and gives what was written meanwhile.
    QString finish()
    {
        if (m_out >= 0) {
            flushAll();
            dup2(m_out, 1);
            dup2(m_err, 2);
            close(m_out);
            close(m_err);
            m_out = m_err = -1;
            m_file.seek(0);
            m_text = QString::fromUtf8(m_file.readAll());
        }
        return m_text;
    }

private:
    static void flushAll()
    {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
    }
    QTemporaryFile m_file;
    int m_out = -1;
    int m_err = -1;
    QString m_text;
};
