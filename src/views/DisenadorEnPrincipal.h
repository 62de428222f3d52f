#pragma once
// The fleet main window reaches the view designer through what this installs (the window's folder comes first).
void InstalaDisenadorEnPrincipal();
