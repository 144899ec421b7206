#pragma once
// The catalogues of po/ compiled into the program: Register() hands each to
// engine::AddCatalogue (once; later calls do nothing).
namespace catalogues {

void Register();

}  // namespace catalogues
