#pragma once

// The library's four exports, as the host ERP calls them. None of them returns anything and
// none lets an exception reach the host: a failure is shown as an error box and logged.

#define KORVA_EXPORT extern "C" __attribute__((visibility("default")))

// Hands over the connection settings (name=value lines in the system's 8-bit code page) and
// connects. The first two arguments are ignored.
KORVA_EXPORT void DBSyncXE(void* unused1, void* unused2, const char* settings);
// Sets the session's working company.
KORVA_EXPORT void SetEmpresa(double company);
// Opens "Parâmetros Módulo de Vendas"; `modal` is read from its low byte.
KORVA_EXPORT void Ex_F_ParametrosVenda(void* unused, bool modal);
// Releases the library's objects before the host unloads it.
KORVA_EXPORT void LibExit(void);
