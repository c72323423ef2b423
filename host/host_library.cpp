/*
 * Loads the module's shared library from an absolute path with dlopen. The constructor resolves
 * the four exports into typed function pointers once, so each wrapper method is a plain indirect
 * call. A missing file, a failed load or any missing export throws korva::Error naming the path.
 * defaultPath finds the library relative to the running executable through /proc/self/exe.
 */
#include "host/host_library.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/core/errors.h"

namespace korva::host {

namespace {

template <class F>
F lookUp(void* handle, const char* name, const std::string& path) {
  // Calling dlerror first clears any earlier loader error; here only a null result from dlsym
  // counts as a missing export.
  dlerror();
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    throw Error("A biblioteca " + path + " não exporta " + name + ".");
  }
  return reinterpret_cast<F>(symbol);
}

}  // namespace

HostLibrary::HostLibrary(const std::string& path) : path_(path) {
  // A bare name would be searched for on the loader's path; the host loads the file it was
  // given (or its own ../lib), nothing else.
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(path, error);
  if (error || !std::filesystem::is_regular_file(file, error)) {
    throw Error("Biblioteca não encontrada: " + path);
  }
  // RTLD_NOW resolves all the library's undefined symbols at load, so a missing dependency fails
  // here and not at the first call. RTLD_LOCAL keeps its symbols out of the global namespace.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = dlerror();
    throw Error("Não foi possível carregar a biblioteca " + path + ": " +
                (reason ? reason : "motivo desconhecido"));
  }
  dbSync_ = lookUp<DBSyncXEFunction>(handle_, "DBSyncXE", path);
  setEmpresa_ = lookUp<SetEmpresaFunction>(handle_, "SetEmpresa", path);
  open_ = lookUp<ExFParametrosVendaFunction>(handle_, "Ex_F_ParametrosVenda", path);
  libExit_ = lookUp<LibExitFunction>(handle_, "LibExit", path);
}

void HostLibrary::dbSync(const std::string& settingsCp1252) const {
  // Both leading pointer arguments are passed as null. The string must stay alive for the call,
  // and its embedded NULs would end the text early.
  dbSync_(nullptr, nullptr, settingsCp1252.c_str());
}

void HostLibrary::setEmpresa(double company) const {
  setEmpresa_(company);
}

void HostLibrary::openParametrosVenda(bool modal) const {
  open_(nullptr, modal);
}

void HostLibrary::libExit() const {
  libExit_();
}

std::string HostLibrary::defaultPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without /proc/self/exe the bare name is returned, and the constructor then makes it absolute
  // against the current directory.
  if (error) return "libkorvavendas.so";
  // Two levels up from the executable: /opt/k/bin/korva-host gives /opt/k/lib/libkorvavendas.so.
  return (self.parent_path().parent_path() / "lib" / "libkorvavendas.so").string();
}

}  // namespace korva::host
