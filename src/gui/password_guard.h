#pragma once
// Keeps what is typed into a password field out of accessibility events. Qt's line
// edit reports each insertion and removal with its characters in clear, also in
// password mode, and its platform bridge passes them to every program on the
// accessibility bus. Once installed (at start-up), text events of a field whose
// echo mode hides its text carry mask characters instead (none at all where the
// field shows nothing); every other event passes as it is. The field's own text, as
// a screen reader reviews it, is likewise what it shows (password_accessible.h).
void guardPasswordFields();
