#pragma once

// The module's library, loaded at run time as the ERP loads it, and its four exports.

#include <string>

namespace korva::host {

class HostLibrary {
 public:
  using DBSyncXEFunction = void (*)(void*, void*, const char*);
  using SetEmpresaFunction = void (*)(double);
  using ExFParametrosVendaFunction = void (*)(void*, bool);
  using LibExitFunction = void (*)();

  // Loads the library and looks up the exports; throws korva::Error with the path and the
  // loader's reason when the file cannot be loaded or an export is missing.
  explicit HostLibrary(const std::string& path);
  // The library stays loaded until the process ends: what it registered with the process
  // (exit handlers, the toolkit's objects) must not outlive its code.
  ~HostLibrary() = default;
  HostLibrary(const HostLibrary&) = delete;
  HostLibrary& operator=(const HostLibrary&) = delete;

  const std::string& path() const { return path_; }

  // The exports, with the host's argument passing. DBSyncXE takes the settings already in the
  // library's code page.
  void dbSync(const std::string& settingsCp1252) const;
  void setEmpresa(double company) const;
  void openParametrosVenda(bool modal) const;
  void libExit() const;

  // <folder of this program>/../lib/libkorvavendas.so
  static std::string defaultPath();

 private:
  std::string path_;
  void* handle_ = nullptr;
  DBSyncXEFunction dbSync_ = nullptr;
  SetEmpresaFunction setEmpresa_ = nullptr;
  ExFParametrosVendaFunction open_ = nullptr;
  LibExitFunction libExit_ = nullptr;
};

}  // namespace korva::host
