#pragma once
// The per-user column choice of the paged grid: the chooser's list and what applying it gives, and the saved
// choice in TA_CONFIG_FORM. A choice is kept per program and command line, per logged-in application user and
// workstation, and per host form: a choice made in one form's grid never reaches another form's grid, whose columns
// differ. A user without a row of his own yet reads the row the grid used to share among all users of the database
// login. The command line is stored with its password blanked. Saving replaces the row in one
// transaction, so a failed write leaves the previous choice in place.
#include <QList>
#include <QString>
#include <optional>

namespace grid {

// ---- The chooser's list.
struct EntradaColumna {
    QString nombre;  // shown without brackets
    bool marcada = false;
};

// gCampos: the names of gNombresCampos, each followed by "|".
QString CamposChooser(const QString& nombresCampos);

// The list the chooser opens with: the chosen columns first, ticked, in the order of `camposSel`, then the other
// columns of `campos` unticked. The paging key `clave` is never offered (it is always added when applying): its
// entry is taken out wherever it stands; without one, every column is listed.
QList<EntradaColumna> EntradasChooser(const QString& camposSel, const QString& ordinalSel, const QString& campos,
                                      const QString& clave);

// Moves entry `i` one place up (`paso` -1) or down (+1), keeping its tick; the index it ends at (`i` unchanged at
// the top or bottom, or when nothing is selected).
int MoverEntrada(QList<EntradaColumna>& entradas, int i, int paso);

// What applying the list gives before the probe: the ticked columns with the key (empty when nothing is ticked),
// their 0-based positions each followed by "|", and every entry appended to `camposOrden` with the key.
struct Eleccion {
    QString gCamposSel;
    QString gOrdinalSel;
    QString gCamposOrden;
};
Eleccion ArmarEleccion(const QList<EntradaColumna>& entradas, const QString& primaryKey, const QString& camposOrden);

// The statement that learns the names and types of the chosen columns; "" when nothing is chosen.
QString SentenciaSondeo(const QString& camposSelEquivalentes, const QString& tabla);

struct CampoSondeo {
    QString nombre;
    int tipo = 0;  // ADO type code; 135 date and time
};
// Reads the probe (one row) through gDB and gives its fields; nullopt when it could not be read (the data layer
// has reported it): the chooser then stays open and the grid as it was.
std::optional<QList<CampoSondeo>> Sondear(const QString& sentencia);
// CamposSel and gNombresSel from the probe's fields (the last being the key, left out and added bare); both empty
// when nothing was chosen: no choice, every column shown.
struct CamposElegidos {
    QString camposSel;
    QString nombresSel;
};
CamposElegidos ArmarCamposSel(const QList<CampoSondeo>& campos, const QString& clave, int formatDate);

// ---- The saved row.
// The key columns of the row, each blank-padded or cut to its width.
struct ClaveColumnas {
    QString formulario;  // 100: program name + command line
    QString usuario;     // 50
    QString nombre;      // 50: "@QMDBGRID", then "|" and the host form's grid when known
    QString propiedad;   // 50: "CamposSel", then "|" and the view (the table its SELECT reads) when known
};
// The row of an application user on a workstation for the grid `anfitrion` ("form.control"); the command line's
// "@Password" value blanked. Without a user: the logged-in user on this workstation.
// A grid whose host shows several views keeps one choice per view (`vista`): their columns differ.
ClaveColumnas ClavePropia(const QString& usuario, const QString& maquina, const QString& anfitrion = QString(),
                          const QString& vista = QString());
ClaveColumnas ClavePropia(const QString& anfitrion = QString());
ClaveColumnas ClavePropiaDeVista(const QString& anfitrion, const QString& vista);
// The row the grid shared among all users of the database login (read only, when no own row exists).
ClaveColumnas ClaveCompartida();
// The command line with the value of its "@Password" item (any letter case) blanked.
QString SinClave(const QString& comando);

// The stored value of a choice: "," as "|", blanks removed outside brackets; and back.
QString ValorGuardado(const QString& camposSel);
QString CamposDeValor(const QString& valor);

QString SentenciaLeerColumnas(const ClaveColumnas& k);
QString SentenciaBorrarColumnas(const ClaveColumnas& k);
QString SentenciaGrabarColumnas(const ClaveColumnas& k, const QString& camposSel);

// The saved choice: the own row, else the shared one; nullopt when the user has neither (the choice in force
// stays), "" when the table cannot be read (after the data layer reported it: every column shown).
std::optional<QString> LeerCampos(const ClaveColumnas& propia, const ClaveColumnas& compartida);
std::optional<QString> LeerCampos(const QString& anfitrion = QString(), const QString& vista = QString());
// Replaces the own row by one holding `camposSel`, in one transaction; false (the old row kept) on any failure.
bool GrabaCampos(const ClaveColumnas& propia, const QString& camposSel);
bool GrabaCampos(const QString& camposSel, const QString& anfitrion = QString(), const QString& vista = QString());

// A saved choice over the columns the view has (`columnas`, names without brackets): the entries naming a column
// it lacks are passed over; "" (no choice, every column) when none but the key `clave` is left.
QString EleccionEnVista(const QString& camposSel, const QStringList& columnas, const QString& clave);
// The bracketed names of a choice, the key last and bare, as the chooser lists them.
QString NombresDeEleccion(const QString& camposSel);

}  // namespace grid
