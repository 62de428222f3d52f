// DB_Dll: ADO type families, SQL literals and object names.
#include "data/DB_Dll.h"

#include "data/SentenciasBusqueda.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The type is converted once, whether it came as a number or as a text, and then compared with the
// family's codes; a code outside the list is simply not in the family.
bool EnFamilia(const vb::Variant& Qtype, std::initializer_list<int> codigos) {
    const int tipo = CodigoTipoDato(Qtype);
    for (int c : codigos)
        if (c == tipo) return true;
    return false;
}

}  // namespace

bool DB_Dll::adodate(const vb::Variant& Qtype) const { return EnFamilia(Qtype, {7, 64, 133, 134, 135, 137}); }

bool DB_Dll::ADOText(const vb::Variant& Qtype) const { return EnFamilia(Qtype, {8, 129, 130, 200, 201, 202, 203}); }

// Codes 6 and 11 are absent because ADOCurrency and ADOBoolean answer for them; a caller that
// wants amounts too has to ask both tests.
bool DB_Dll::ADONumeric(const vb::Variant& Qtype) const {
    return EnFamilia(Qtype, {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131});
}

bool DB_Dll::ADOCurrency(const vb::Variant& Qtype) const { return EnFamilia(Qtype, {6}); }

bool DB_Dll::ADOBoolean(const vb::Variant& Qtype) const { return EnFamilia(Qtype, {11}); }

// Type 135 gives "'" and type 3 gives an empty text, so the result can be put on both sides of a
// value without a further test.
QString DB_Dll::ADOComilla(const vb::Variant& Qtype) const {
    return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

void DB_Dll::QConsulta(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&) {
}

void DB_Dll::QGridConsulta(const QString&, const QString&, const QString&, const QString&, const QString&) {}

vb::Variant DB_Dll::SQLValue2(const vb::Variant& Valor, const QString& Tipo) { return SQLValue(Valor, Tipo); }

vb::Variant DB_Dll::SQLValue(const vb::Variant& Valor, const QString& Tipo) {
    const suite::UtilTextos& util = suite::gUtilTextos();
    // Handled before the general null test, so a null amount is written as 0 and not as NULL.
    if (Tipo == u"@") {
        // Only a parsed amount reaches the text; a value that is no number is 0.
        const QString texto = Valor.isNull() ? QStringLiteral("0") : util.ValorTexto(Valor);
        // The decimal comma is replaced because SQL reads a comma as a separator: 12,5 has to be
        // written 12.5 to remain one value.
        return vb::Variant(
            util.Reemplaza(util.TextoAMoneda(texto).toString(), QStringLiteral(","), QStringLiteral(".")));
    }
    // Stands before the quoting so that a null becomes the bare word NULL and not a text literal.
    if (Valor.isNull()) return vb::Variant(QStringLiteral("NULL"));
    // A date at midnight counts as having no time and is written as a date alone; one at 15:30
    // keeps its time.
    if (Tipo == u"'") {
        // A date is written in a form every server reads the same way, whatever its date order.
        if (Valor.isDate())
            return vb::Variant(suite::LiteralFecha(Valor.dateValue(), Valor.dateValue().time() != QTime(0, 0)));
        return vb::Variant(suite::LiteralTexto(util.ValorTexto(Valor)));
    }
    // Nothing is quoted or escaped here, and dates do not get the LiteralFecha form, so the value
    // must already be valid SQL.
    return vb::Variant(util.ValorTexto(Valor));
}

// With one dot, "dbo.Clientes" gives "dbo" for part 0 and "Clientes" for any other part. Without a
// dot the whole name is returned. With two or more, rnPart is ignored and the caller's variable
// itself loses its first part.
QString DB_Dll::stSTF(QString& rsName, int16_t rnPart) {
    const int puntos = int(rsName.count(QLatin1Char('.')));
    if (puntos == 0) return rsName;
    if (puntos >= 2) return StripOwner(rsName);
    const int p = int(rsName.indexOf(QLatin1Char('.')));
    return rnPart == 0 ? rsName.left(p) : rsName.mid(p + 1);
}

QString DB_Dll::AddBrackets(const QString& rObjName) const {
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + rObjName + QLatin1Char(']');
    return rObjName;
}

// InStr counts from 1: in "Clientes -> X" the arrow is at 10, so 8 characters remain. The name
// must have a blank before the arrow, or its last letter is cut.
QString DB_Dll::StripConnect(const QString& rsTblName) const {
    const int p = vb::InStr(rsTblName, QStringLiteral("->"));
    if (p == 0) return rsTblName;
    return vb::Left(rsTblName, p - 2);  // the blank before the arrow goes too; "->" first raises 5
}

// Only the opening bracket is checked; the last character is dropped whatever it is. "[Clientes]"
// gives "Clientes", "[]" gives an empty text and "[" alone raises an error.
QString DB_Dll::StripBrackets(const QString& rsObjName) const {
    if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
    if (rsObjName.size() < 2) vb::raise(vb::err::InvalidProcedureCall);
    return vb::Mid(rsObjName, 2, vb::Len(rsObjName) - 2);
}

// Cuts at the first dot and changes the caller's variable too, so a second call on
// "db.dbo.Clientes" removes the next part.
QString DB_Dll::StripOwner(QString& rsTblName) const {
    const int p = int(rsTblName.indexOf(QLatin1Char('.')));
    if (p >= 0) rsTblName = rsTblName.mid(p + 1);
    return rsTblName;
}

QString DB_Dll::StripFileName(const QString& rsFileName) const {
    // Either separator: the stored paths of the suite use "\", this system's own "/".
    const int p = int(std::max(rsFileName.lastIndexOf(QLatin1Char('\\')), rsFileName.lastIndexOf(QLatin1Char('/'))));
    // What remains is the folder, without its final separator: "C:\datos\a.mdb" gives "C:\datos".
    // A name with no separator, or with its only one in first place, gives an empty text.
    return p > 0 ? rsFileName.left(p) : QString();
}
