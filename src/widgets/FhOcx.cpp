/*
 * Turns a named period or two typed dates into a start and an end date, kept as text for the host.
 * Choosing a period runs CmbComboFH_Click, which gets the range from RangoPeriodo, stores it in
 * the published fields and copies it to the boxes. Typed text travels the other way: Publicar
 * reads the boxes into the fields when a box loses focus or accepts Enter. A text that is neither
 * blank nor a date therefore stays in its box while the field keeps its previous value.
 */
#include "widgets/FhOcx.h"

#include "platform/suite/UtilControles.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"

namespace {

// One clock shared by every control of the process; as a local static it is built on first use.
std::function<QDate()>& relojFechas() {
    static std::function<QDate()> f;
    return f;
}

QDate hoy() { return relojFechas() ? relojFechas()() : vb::Date().date(); }

const QString kAviso = QStringLiteral("Aviso al Operador");

// Pads with a zero to two digits: 3 gives "03", 12 stays "12".
QString dosDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The language's default date-to-text conversion (the short date of the regional settings).
QString textoFecha(const QDate& d) { return vb::CStr(vb::Variant(d)); }

// One day back from the first of the next month, so leap years and December need no case of their
// own: month 2 of 2024 goes to 1 March and back to 29.
int ultimoDia(int mes, int anio) { return QDate(anio, mes, 1).addMonths(1).addDays(-1).day(); }

// Day, month and year are put together by hand, so this text does not follow the regional settings
// as textoFecha does.
QString primeroDelMes(const QDate& d) {
    return QStringLiteral("01/") + dosDigitos(d.month()) + QLatin1Char('/') + QString::number(d.year());
}
QString ultimoDelMes(const QDate& d) {
    // The day needs no padding, since no month ends before the 28th.
    return QString::number(ultimoDia(d.month(), d.year())) + QLatin1Char('/') + dosDigitos(d.month()) +
           QLatin1Char('/') + QString::number(d.year());
}

bool esFecha(const QString& texto) { return vb::IsDate(vb::Variant(texto)); }

}  // namespace

QStringList PeriodosFhOcx() {
    return {QStringLiteral("Fecha"),         QStringLiteral("Semana Actual"), QStringLiteral("Semana Proxima"),
            QStringLiteral("Semana Pasada"), QStringLiteral("Mes Actual"),    QStringLiteral("Año Actual"),
            QStringLiteral("Mes Pasado"),    QStringLiteral("Año pasado"),    QStringLiteral("Todo")};
}

void SetHoyFhOcx(std::function<QDate()> f) { relojFechas() = std::move(f); }

std::optional<RangoFechas> RangoPeriodo(const QString& periodo, const QDate& hoy) {
    const QString p = periodo.trimmed();
    // The names are decoded as UTF-8 because "Año" holds a character outside ASCII.
    auto es = [&](const char* nombre) { return p.compare(QString::fromUtf8(nombre), Qt::CaseInsensitive) == 0; };
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 before 1 is added, so
    // Wednesday gives 4.
    const int diaSemana = hoy.dayOfWeek() % 7 + 1;  // Sunday 1 .. Saturday 7
    // Weeks start on Sunday: from Wednesday the 15th it goes back 3 days to the 12th, and the
    // current week runs to the 18th.
    const QDate domingo = hoy.addDays(-(diaSemana - 1));
    if (es("Fecha")) return RangoFechas{textoFecha(hoy), textoFecha(hoy)};
    if (es("Semana Actual")) return RangoFechas{textoFecha(domingo), textoFecha(domingo.addDays(6))};
    if (es("Semana Proxima")) return RangoFechas{textoFecha(domingo.addDays(7)), textoFecha(domingo.addDays(13))};
    if (es("Semana Pasada")) {
        // Going back the whole weekday number lands on the Saturday before this week: from
        // Wednesday the 15th, 4 days back is the 11th, and that week began on the 5th.
        const QDate sabado = hoy.addDays(-diaSemana);
        return RangoFechas{textoFecha(sabado.addDays(-6)), textoFecha(sabado)};
    }
    if (es("Mes Actual")) return RangoFechas{primeroDelMes(hoy), ultimoDelMes(hoy)};
    if (es("Mes Pasado")) {
        // Stepping from the first of the month avoids days the earlier month lacks; January moves
        // to December of the year before, and the year in both texts follows.
        const QDate m = QDate(hoy.year(), hoy.month(), 1).addMonths(-1);
        return RangoFechas{primeroDelMes(m), ultimoDelMes(m)};
    }
    if (es("Año Actual"))
        return RangoFechas{QStringLiteral("01/01/") + QString::number(hoy.year()),
                           QStringLiteral("31/12/") + QString::number(hoy.year())};
    if (es("Año pasado"))
        return RangoFechas{QStringLiteral("01/01/") + QString::number(hoy.year() - 1),
                           QStringLiteral("31/12/") + QString::number(hoy.year() - 1)};
    if (es("Todo")) return RangoFechas{QStringLiteral("01/01/1980"), QStringLiteral("31/12/2220")};
    return std::nullopt;
}

FhOcx::FhOcx(QWidget* container, const QString& name) : vb::UserControl(container, name) {
    SetWidth(5355);
    SetHeight(345);
    SetTag(QStringLiteral("FECHA"));
    PicFondo.SetBorderStyle(0);
    PicFondo.Move(0, 0, 11535, 4095);
    CmbComboFH.SetStyle(vb::ComboBox::vbComboDropdownList);
    CmbComboFH.Move(0, 0, 1935, 345);
    CmbComboFH.SetFontName(QStringLiteral("Calibri"));
    CmbComboFH.SetFontSize(8.25);
    // Each box with its caption before it, on one row.
    const int izquierda[2] = {2550, 4260};
    const char* campo[2] = {"FECHA_DESDE", "FECHA_HASTA"};
    for (int i = 0; i < 2; ++i) {
        vb::TextBox& t = txtFechas.Add(i, this);
        t.Move(izquierda[i], 0, 1095, 330);
        t.SetMaxLength(10);
        t.SetTag(QStringLiteral("FECHA"));
        t.SetDataField(QString::fromLatin1(campo[i]));
        t.SetFontName(QStringLiteral("Calibri"));
        t.SetFontSize(8.25);
    }
    Label1.SetCaption(QStringLiteral("Desde"));
    Label1.Move(1980, 45, 540, 255);
    Label2.SetCaption(QStringLiteral("Hasta"));
    Label2.Move(3690, 45, 540, 255);

    // The handlers are connected before the list gets its first text, so that text can already
    // reach CmbComboFH_Click.
    On(CmbComboFH, &vb::Events::Click, &FhOcx::CmbComboFH_Click);
    On(txtFechas, &vb::Events::GotFocus, &FhOcx::txtFechas_GotFocus);
    On(txtFechas, &vb::Events::LostFocus, &FhOcx::txtFechas_LostFocus);
    On(txtFechas, &vb::Events::KeyDown, &FhOcx::txtFechas_KeyDown);
    On(txtFechas, &vb::Events::KeyPress, &FhOcx::txtFechas_KeyPress);

    // Creation: the list filled and showing "Fecha", both boxes and both published dates empty.
    CmbComboFH.Clear();
    for (const QString& p : PeriodosFhOcx()) CmbComboFH.AddItem(p);
    CmbComboFH.SetText(QStringLiteral("Fecha"));
    // Setting "Fecha" acts as a selection and may have filled the boxes with today; they are
    // emptied afterwards, and the published fields then copy the empty boxes.
    txtFechas(0).SetText(QString());
    txtFechas(1).SetText(QString());
    Fh_Desde = txtFechas(0).Text();
    Fh_Hasta = txtFechas(1).Text();
}

void FhOcx::SetComboText(const QString& periodo) { CmbComboFH.SetText(periodo); }

// The reverse of Publicar: the fields go to the boxes as they stand, with no date check.
void FhOcx::MostrarFechas() {
    txtFechas(0).SetText(Fh_Desde);
    txtFechas(1).SetText(Fh_Hasta);
}

QString FhOcx::fDiaSem(const vb::Variant& fecha) const {
    if (!vb::IsDate(fecha)) return QString();
    return QString::number(vb::Weekday(vb::CDate(fecha)));
}

// The day before the first of the following month; for month 12 DateSerial receives 13 and carries
// it into January of the next year.
int16_t FhOcx::fUltimoDiaDelMes(const QString& mes, const QString& anio) const {
    return int16_t(vb::Day(vb::DateAdd(
        QStringLiteral("d"), -1, vb::DateSerial(vb::CInt(vb::Variant(anio)), vb::CInt(vb::Variant(mes)) + 1, 1))));
}

void FhOcx::CmbComboFH_Click() {
    // A text that names no period leaves the range as it was, and the boxes are then rewritten
    // from it, dropping anything typed but not published.
    if (const auto r = RangoPeriodo(CmbComboFH.Text(), hoy())) {
        Fh_Desde = r->desde;
        Fh_Hasta = r->hasta;
    }
    txtFechas(0).SetText(Fh_Desde);
    txtFechas(1).SetText(Fh_Hasta);
    PeriodoSeleccionado = CmbComboFH.Text().trimmed();
}

// The period must come first, because applying it overwrites both boxes. The valid dates given
// then replace its own, and Publicar takes the final contents of the boxes.
void FhOcx::CargarPeriodo(const QString& Periodo, const QString& FechaD, const QString& FechaH) {
    if (!Periodo.isEmpty()) CmbComboFH.SetText(Periodo);
    if (esFecha(FechaD)) txtFechas(0).SetText(FechaD);
    if (esFecha(FechaH)) txtFechas(1).SetText(FechaH);
    Publicar();
}

void FhOcx::DefineColorFondo(uint32_t& color) {
    if (color == 0) color = vb::vbButtonFace;
    // Both are painted because PicFondo lies over the control's own surface.
    PicFondo.SetBackColor(color);
    SetBackColor(color);
}

void FhOcx::txtFechas_GotFocus(int Index) {
    try {
        vb::TextBox& t = txtFechas(Index);
        // The whole text is selected, so typing replaces the old date.
        t.SetSelStart(0);
        t.SetSelLength(int(t.Text().size()));
    } catch (const vb::Error&) {
    }
}

// Leaving a box raises no message; the checks that speak to the operator belong to Enter in
// txtFechas_KeyDown.
void FhOcx::txtFechas_LostFocus(int Index) {
    (void)Index;
    Publicar();
}

void FhOcx::txtFechas_KeyPress(int Index, int& KeyAscii) {
    KeyAscii = suite::gUtilControles().FiltraTecla(&txtFechas(Index), KeyAscii);
}

void FhOcx::txtFechas_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    // 13 is Enter. Each failed check returns early, so neither the advance nor the publishing
    // below takes place.
    if (KeyCode != 13) return;
    const QString texto = txtFechas(Index).Text();
    if (texto.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Debe ingresar una fecha!!!"), ui::vbCritical, kAviso);
        return;
    }
    if (!esFecha(texto)) {
        ui::MsgBox(QStringLiteral("Debe ingresar un formato de fecha válido!!!"), ui::vbCritical, kAviso);
        return;
    }
    // Without a valid start date there is nothing to compare the end with: the start box asks for its own.
    if (Index == 1 && esFecha(txtFechas(0).Text()) &&
        vb::CDate(vb::Variant(txtFechas(0).Text())) > vb::CDate(vb::Variant(texto))) {
        // Equal dates pass, as a range of one day; only a start later than the end is refused.
        ui::MsgBox(QStringLiteral("La fecha hasta no puede ser menor a la fecha desde"), ui::vbCritical, kAviso);
        return;
    }
    suite::gUtilControles().AvanzaControl(KeyCode);
    // Published here too, so the fields are up to date whether or not advancing made the box lose
    // focus.
    Publicar();
}

void FhOcx::Publicar() {
    // Three outcomes: blank clears the field, a valid date replaces it, and anything else, such as
    // "abc", leaves the last value in place.
    auto publicar = [](const QString& texto, QString& destino) {
        if (texto.trimmed().isEmpty())
            destino.clear();
        else if (esFecha(texto))
            destino = texto;
    };
    publicar(txtFechas(0).Text(), Fh_Desde);
    publicar(txtFechas(1).Text(), Fh_Hasta);
}
