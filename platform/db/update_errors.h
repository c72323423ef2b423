#pragma once

namespace korva::db {

// The refusal of a write whose row is gone, or was changed by another workstation since it was
// read.
inline constexpr const char* kRowNotFound =
    "Registro não encontrado ou alterado por outro usuário.";

}  // namespace korva::db
