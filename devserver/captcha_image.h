#pragma once
// The login captcha: a random code and its picture.
#include <QString>

namespace devserver {

inline constexpr int kCaptchaLength = 4;
// Picture size: the login screen's captcha box (100 x 40) at twice the resolution.
inline constexpr int kCaptchaWidth = 200;
inline constexpr int kCaptchaHeight = 80;

// Four characters from an alphabet without look-alikes (no 0/O, 1/I/L).
QString randomCaptchaCode();

// "data:image/png;base64," followed by a PNG picture of the code.
QString captchaDataUrl(const QString &code);

} // namespace devserver
