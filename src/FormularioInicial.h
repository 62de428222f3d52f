#pragma once
// The form the program opens first: the main window, or with the switch --titulos-copiadores the copy-book titles
// form alone (no screen of the fleet module opens it). The switch is taken out of the start-up parameter string;
// the form's Load runs the start-up with the rest, and closing it ends the program.
#include <QString>
#include <QStringList>

namespace vb {
class Form;
}

inline const QString kSwitchTitulosCopiadores = QStringLiteral("--titulos-copiadores");

// `argumentos`: the program's arguments after its name.
vb::Form& FormularioInicial(const QStringList& argumentos);
