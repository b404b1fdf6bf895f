#pragma once

// Fills in what the lower layers leave to the app: the HTTP client's notices
// become toasts and its expired login opens the login screen; the configuration
// requests of ConfigUtil and EncryptionUtil go to ConfigApi; the controllers' head
// menu, landing tab and alert get their views. The program calls it at start-up,
// and so does every harness that runs screens or services without it (tests,
// the screenshot tour). Calling it again changes nothing.
void installAppHooks();
