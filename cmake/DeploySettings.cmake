# Deployment settings. A school's build sets these on the cmake command line
# (-DTESSARY_BACKEND_ORIGIN=https://… and so on). The defaults pair with the
# bundled development backend and protect nothing real.
set(TESSARY_BACKEND_ORIGIN "http://127.0.0.1:8790" CACHE STRING "Origin (scheme, host, port) of the REST service")
set(TESSARY_CLIENT_KEY "9Vz5bxKvwD8S4XOTM2KoQyfd24e7HL8Gp8Z4kokaUQQ=" CACHE STRING "Client key piece K1 (Base64, 32 bytes)")
set(TESSARY_DOCUMENT_KEY "fuPdSv6brmT1ts0U1XyPZ07nh9+MDJ/xzJH7Gow0uJ8=" CACHE STRING "Document cipher key (Base64, 32 bytes)")
set(TESSARY_DOCUMENT_IV "ceSfw6WO2vnCilhPZA2eJA==" CACHE STRING "Document cipher initial counter block (Base64, 16 bytes)")
set(TESSARY_INSTALLER_PUBLISHER "Tessary Education Development" CACHE STRING "Publisher name the installer's signature must carry")
set(TESSARY_CLIENT_VERSION "${PROJECT_VERSION}" CACHE STRING "Client version sent with every request")
# Development backend only: the server key piece K2 that it hands out.
set(TESSARY_DEV_SERVER_KEY "xrjr3xij9INTcgUNVnII+Us3m97KyFNW9gQjy7AOiFw=" CACHE STRING "Server key piece K2 of the development backend (Base64, 32 bytes)")

configure_file(${CMAKE_CURRENT_LIST_DIR}/deploy_settings.h.in ${CMAKE_BINARY_DIR}/generated/deploy_settings.h @ONLY)
