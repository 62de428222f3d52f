// The texts voucher printing builds, without a database: the staging filter, the selection rules by voucher type,
// what each copy hands the report object, the payment footer and the copy counts of the printer settings.
#include "printing/ImprimirComprobante.h"
#include "printing/LlamadaCopia.h"
#include "printing/ObtieneImpresoraComprobante.h"
#include "printing/ObtieneMediosDePago.h"
#include "printing/SeleccionPorTipo.h"
#include "printing/SentenciasImpresion.h"

#include <gtest/gtest.h>
#include <ostream>

#include "QStringGtest.h"

// Builds the texts of voucher printing from plain values and compares them whole, so a missing
// blank, quote or parenthesis fails. The statement builders take a type, an identity or a
// workstation key and return SQL; ReglasSeleccion turns a voucher into a report selection, its
// order and the reports to print; DecideCopia turns the data of one copy into the arguments of the
// print call. The tests share no state, but within the one for DecideCopia the same data is
// changed step by step, so its checks depend on their order.
TEST(SentenciasImpresion, VoucherSetFilterByRule) {
    // A single voucher: the upper bound repeats the identity with the complement " 0" (leading blank).
    EXPECT_EQ(FiltroComprobantes("  FC", "0001", "00000010", "A", "0", "", "", "", "", {}, {}, false),
              " WHERE TC = '  FC' AND (IDCOMPROBANTE >= '000100000010A' AND IDCOMPLEMENTO >= 0)  AND (IDCOMPROBANTE "
              "<= '000100000010A' AND IDCOMPLEMENTO <=  0) ");
    // A range: no closing parenthesis, no trailing blank; a negative complement has no blank.
    EXPECT_EQ(FiltroComprobantes("fc", "0001", "00000010", "A", "2x", "0001", "00000020", "A", "-3", {}, {}, false),
              " WHERE TC = '  FC' AND (IDCOMPROBANTE >= '000100000010A' AND IDCOMPLEMENTO >= 2)  AND IDCOMPROBANTE <= "
              "'000100000020A' AND IDCOMPLEMENTO <= -3");
    // No bounds at all: every voucher of the type.
    EXPECT_EQ(FiltroComprobantes("NP", "", "", "", "x", "", "", "", "", {}, {}, false),
              " WHERE TC = '  NP' AND (IDCOMPROBANTE >= '' AND IDCOMPLEMENTO >= 0) ");
    // Typed lists: integers, and identities quoted one by one (an apostrophe stays inside its literal).
    EXPECT_EQ(FiltroComprobantes("FC", "", "", "", "", "", "", "", "", {3, 7}, {}, false),
              " WHERE TC = '  FC' AND ID IN(3,7)");
    EXPECT_EQ(FiltroComprobantes("Todo", "", "", "", "", "", "", "", "", {3}, {}, true), " WHERE ID IN(3)");
    // With both lists given only the identities are used: id 3 does not appear in the text.
    EXPECT_EQ(FiltroComprobantes("FC", "", "", "", "", "", "", "", "", {3}, {"000100000010A", "0001'0000011A"}, false),
              " WHERE TC = '  FC' AND IdComprobante IN ( '000100000010A','0001''0000011A')");
    // The blanks around the key are cut before it is quoted.
    EXPECT_EQ(SentenciaBorraEstacion(" PC1|ANA "), "DELETE Aux_MV_Cpte where USUARIO = 'PC1|ANA' ");
    // The identity is branch, number and letter joined without separators: 0001, 00000010 and A
    // give the 13 characters 000100000010A.
    EXPECT_EQ(WhereComprobante("  FC", "0001", "00000010", "A", 0),
              " WHERE TC = '  FC' AND IDCOMPROBANTE = '000100000010A' AND IDCOMPLEMENTO = 0");
}

// A type is stored in capitals and right-aligned to four characters: fcc becomes ' FCC', CJA
// becomes ' CJA' and CBCT fills the width by itself. The unpadded text would not match the stored
// one, because leading blanks count in a SQL comparison.
TEST(SentenciasImpresion, LookupStatementsWriteTypesInTheirStoredForm) {
    EXPECT_EQ(SentenciaConfigImpresora("fcc", "A", "PC1|ana", false),
              "SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = ' FCC' AND LETRA = 'A' AND USUARIO = 'PC1|ana'");
    // The row without a workstation is asked for with IS NULL, because in SQL a comparison by =
    // with NULL is never true.
    EXPECT_EQ(SentenciaConfigImpresora("CJA", "X", "", true),
              "SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = ' CJA' AND LETRA = 'X' AND USUARIO IS NULL");
    // The GROUP BY repeats the selected columns, so an entry of several lines comes back as one
    // row. An empty date leaves out the FECHA condition.
    EXPECT_EQ(SentenciaAsientosComprobante("CJA", "0001", "00000001", "X", ""),
              "SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM @ADMIN_MV_ASIENTOS "
              "with(nolock) WHERE TC=' CJA' AND SUCURSAL='0001' AND NUMERO='00000001' AND LETRA='X' GROUP BY TC, "
              "SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO");
    // The date comes with its quotes already on and is written as it is.
    EXPECT_TRUE(SentenciaAsientosComprobante("CJA", "0001", "00000001", "X", "'20260104'")
                    .contains(" AND FECHA='20260104' GROUP BY"));
    EXPECT_EQ(SentenciaReporte(" FC-A "), "SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'FC-A'");
    // Undoubled, the apostrophe would end the literal after PC|O and the rest of the name would be
    // read as SQL.
    EXPECT_EQ(SentenciaReporte("PC|O'NEIL|FC-A"),
              "SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'PC|O''NEIL|FC-A'");
    // Lines without a means of payment are left out by the statement itself, and the order by ID
    // fixes the sequence of the rest.
    EXPECT_EQ(SentenciaLineasRecibo("CBCT", "0001", "00000005", "X"),
              "Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER JOIN ma_cuentas "
              "on cuenta = codigo where tc = 'CBCT' and sucursal = '0001' and numero = '00000005' and letra = 'X'  "
              "and not MedioDePago is null ORDER BY mv_asientos.ID");
}

namespace {

struct CasoSeleccion {
    const char* tc;
    // The report key decides together with the type: OPG with LiqOPG selects by workstation and
    // asks for OPG-A, OPG with retiva does neither.
    const char* clave;
    bool sinFiltro;
    const char* entrada;
    const char* seleccion;
    // The first order entry afterwards. The test passes in "keep", so "keep" here means untouched
    // and "" means the rule emptied it.
    const char* orden;
    std::vector<PedidoReporte> reportes;
    bool stock = false;
};

}  // namespace

// An incoming selection meets one of three fates: OP joins it to its own terms with AND, PE leaves
// it as it is, and T3 without sinFiltro replaces it. The type written into the selection may
// differ from the voucher's: LQ selects '  OT' and PECO selects '  PE'.
TEST(SentenciasImpresion, SelectionRulesByVoucherType) {
    // The apostrophe shows where the key is quoted: it is doubled inside selection texts but goes
    // undoubled into a report request, as in the one for RP_MV_3ros.
    const QString usuario = QStringLiteral("PC1|O'NEIL");
    const QString id = QStringLiteral("000100000010A");
    const std::vector<CasoSeleccion> casos{
        {"FC", "FC", false, "",
         " {V_MV_CPTE.TC} = '  FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
         "{Aux_MV_CPte.USUARIO} = 'PC1|O''NEIL'",
         "keep", {{"FC-A", "", "000100000010A"}}},
        // Blanks only: kept, no " AND ".
        {"NP", "NP", true, "   ", "    {V_MV_CPTE.TC} = '  NP'", "keep", {{"NP-A", "", "000100000010A"}}},
        {"OP", "OP", false, "{X.Y} = 1",
         "{X.Y} = 1 AND  {V_MV_CPTE.TC} = '  OP' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' ",
         "+{V_Mv_CpteInsumos.Id}", {{"OP-A", "", ""}}},
        {"PE", "PE", false, "{X.Y} = 1", "{X.Y} = 1", "", {{"ParteConsumoPE", "", ""}}},
        {"PECO", "PECO", false, "",
         "{V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND {V_MV_CPTE.TC} = '  PE'", "keep", {{"COMANDA_COCINA", "", ""}}},
        {"T3", "T3", false, "{X.Y} = 1",
         "({v_mv_cpte.tc} = '  OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' )", "keep",
         {{"RP_MV_3ros", "PC1|O'NEIL", ""}}},
        {"T3", "T3", true, "{X.Y} = 1", "{X.Y} = 1", "keep", {{"RP_MV_3ros", "PC1|O'NEIL", ""}}},
        {"LQ", "LQ", true, "{X.Y} = 1", "{V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND {V_MV_CPTE.TC} = '  OT'", "keep",
         {{"RP_Liq_Com", "PC1|O'NEIL", ""}}},
        {"STK5", "STK5CLIENTE", false, "", "", "keep", {}},
        {"OPG", "LiqOPG", false, "{X.Y} = 1",
         "{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' and {AUX_MV_CPTE.USUARIO} = "
         "'PC1|O''NEIL'",
         "keep", {{"OPG-A", "", ""}}},
        {"OPG", "retiva", false, "", "{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A'", "keep", {}},
        {"PG", "RETIGAN", true, "{X.Y} = 1", "{V_MV_CPTE.TC} = '  PG'", "keep", {{"RETIGAN", "", ""}}},
        {"PGFP", "LiqOPG", false, "",
         "{AUX_MV_CPTE.TC} = 'PGFP' AND {AUX_MV_CPTE.USUARIO} = 'PC1|O''NEIL' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = "
         "'000100000010A' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0",
         "keep", {{"LiqOPG", "", ""}}},
        // Receipts and purchases keep the identity even with SinFiltro.
        {"CBCT", "CBCT", true, "",
         " {AUX_MV_CPTE.TC} = 'CBCT' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND "
         "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = 'PC1|O''NEIL'",
         "", {{"CBCT-A", "", ""}}},
        {"FCC", "FCC", true, "", "{C_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND {C_MV_CPTE.TC} = ' FCC'", "keep",
         {{"FCC-A", "", ""}}},
        {"AutOt", "AutOt", false, "",
         " {V_MV_CPTE.TC} = '  OT' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000010A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 "
         "AND {Aux_MV_CPte.USUARIO} = 'PC1|O''NEIL'",
         "+{Aux_Mv_Cpte.ID}", {{"AutOT", "", ""}}},
        // A stock "IR" gets the stock terms twice and the report of its row after STK5.
        {"IR", "IR", false, "",
         " {V_MV_STOCK.TC} = '  IR' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000010A'  AND  {V_MV_STOCK.TC} = '  IR' "
         "AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000010A' ",
         "", {{"STK5", "", ""}, {"IR-OC", "", ""}}, true},
        // A type no rule names changes nothing.
        {"AJP", "AJP", false, "{X.Y} = 1", "{X.Y} = 1", "keep", {}},
    };
    for (const CasoSeleccion& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + " / " + c.clave + (c.sinFiltro ? " sin filtro" : ""));
        // The fields are filled by position. The empty text stands where the PEC checks below pass
        // the printer setting.
        DatosSeleccion d{QString::fromLatin1(c.tc), id, QStringLiteral("0"), QString::fromLatin1(c.clave), usuario,
                         QString(), c.sinFiltro, c.stock};
        const ReglaSeleccion r = ReglasSeleccion(d, QString::fromLatin1(c.entrada), {QStringLiteral("keep")});
        EXPECT_EQ(r.Seleccion, QString::fromLatin1(c.seleccion));
        // value(0) returns a default-built element for an empty list, so an order emptied
        // altogether also passes as "".
        EXPECT_EQ(r.Orden.value(0), QString::fromLatin1(c.orden));
        // Compared as lists, so the number of requests and their order count too: for IR, STK5
        // must come before IR-OC.
        EXPECT_EQ(r.Reportes, QList<PedidoReporte>(c.reportes.begin(), c.reportes.end()));
    }
    // "OT2" marks the files for their second version; "PEC" to the printer when so configured.
    EXPECT_TRUE(ReglasSeleccion({"OT", id, "0", "ot2", usuario, "", false, false}, "", {}).Version2);
    // The setting is matched whatever its case and the blanks around it.
    EXPECT_TRUE(ReglasSeleccion({"PEC", id, "0", "PEC", usuario, " impresora ", false, false}, "", {}).DestinoImpresora);
    EXPECT_FALSE(ReglasSeleccion({"PECO", id, "0", "PECO", usuario, "Impresora", false, false}, "", {}).DestinoImpresora);
}

// An ordinary voucher carries its copy caption in f4 and leaves f1 unset. An electronic one fills
// f1 to f5 with the issuer's data, and the caption moves to f5.
TEST(SentenciasImpresion, WhatEachCopyHandsTheReportObject) {
    DatosCopia d;
    d.TC = QStringLiteral("FC");
    d.ClaveReporte = QStringLiteral("FC");
    d.Archivo = QStringLiteral("/r/FC-A.rpt");
    d.RazonSocial = QStringLiteral("Transportes SA");
    d.IngresosBrutos = QStringLiteral("901");
    d.InicioActividades = QStringLiteral("01/03/2005");
    d.Domicilio = QStringLiteral("Ruta 11");
    // One caption variable goes through all the calls on d until the single copy, so each call
    // gets it as the one before left it. The fourth copy is expected to repeat the caption of the
    // third.
    QString leyenda;
    QStringList captions;
    for (int copia = 1; copia <= 4; ++copia) {
        d.Copia = copia;
        const LlamadaCopia l = DecideCopia(d, leyenda);
        // f4 is read without a check, so it must be set for each copy; dereferencing an empty
        // optional is undefined.
        captions << *l.f4;
        EXPECT_FALSE(l.f1.has_value());
    }
    EXPECT_EQ(captions, QStringList({"Encabezado = 'ORIGINAL'", "Encabezado = 'DUPLICADO'", "Encabezado = 'TRIPLICADO'",
                                     "Encabezado = 'TRIPLICADO'"}));
    d.Electronico = true;
    d.Copia = 2;
    LlamadaCopia e = DecideCopia(d, leyenda);
    EXPECT_EQ(*e.f1, "NombreEmpresa='Transportes SA'");
    EXPECT_EQ(*e.f2, "Localidad='Ingresos Brutos: 901'");
    EXPECT_EQ(*e.f3, "Direccion='Inicio de Actividades: 01/03/2005'");
    EXPECT_EQ(*e.f4, "Encabezado='Ruta 11'");
    EXPECT_EQ(*e.f5, "CodigoPostal='DUPLICADO' ");
    d.Unica = true;
    // A single copy is given no caption: with a fresh, empty variable f5 comes out empty though
    // Copia is still 2.
    QString vacia;
    EXPECT_EQ(*DecideCopia(d, vacia).f5, "CodigoPostal=''");

    DatosCopia c;
    c.Archivo = QStringLiteral("/r/x.rpt");
    c.ClaveTrabajo = QStringLiteral("RETSUSS");
    struct Caso {
        const char* tc;
        const char* clave;
        bool unica;
        const char* reporte;
        const char* s1;
        const char* s3;
    };
    // unica clears the subreports of NCCP but not those of FCC, which is also recognised from "fcc
    // " in small letters with a trailing blank. For RETSUSS it decides the report: without it
    // RETSUSS is printed, with it the file in Archivo.
    for (const Caso& k : std::vector<Caso>{{"NCCP", "NCCP", false, "/r/x.rpt", "RP_CPTESER", "RP_CpteObs"},
                                           {"NCCP", "NCCP", true, "/r/x.rpt", "", ""},
                                           {"fcc ", "FCC", true, "/r/x.rpt", "RP_CPTESER", "RP_CpteObs"},
                                           {"OPG", "RETSUSS", false, "RETSUSS", "", ""},
                                           {"OPG", "RETSUSS", true, "/r/x.rpt", "", ""},
                                           {"OP", "OP", false, "/r/x.rpt", "opSub", ""}}) {
        SCOPED_TRACE(k.tc);
        c.TC = QString::fromLatin1(k.tc);
        c.ClaveReporte = QString::fromLatin1(k.clave);
        c.Unica = k.unica;
        // A new caption for each row, so none passes from one case to the next.
        QString l;
        const LlamadaCopia r = DecideCopia(c, l);
        EXPECT_EQ(r.Reporte, QString::fromLatin1(k.reporte));
        EXPECT_EQ(r.s1, QString::fromLatin1(k.s1));
        EXPECT_EQ(r.s3, QString::fromLatin1(k.s3));
    }
    // Payment orders take the subreport by the setting; "PGFP" prints with the copy caption; "NP" adds its tickets.
    c.TC = QStringLiteral("OPG");
    c.ClaveReporte = QStringLiteral("LiqOPG");
    c.Unica = false;
    // This flag and the key LiqOPG stay set for the PGFP and NP checks that follow.
    c.PagosConSubreporte = true;
    QString l;
    EXPECT_EQ(DecideCopia(c, l).s1, "OPGSR");
    c.TC = QStringLiteral("PGFP");
    // Copia is not set on c, so this also checks that its initial value counts as the original.
    EXPECT_EQ(*DecideCopia(c, l).f4, "Encabezado = 'ORIGINAL'");
    c.TC = QStringLiteral("NP");
    EXPECT_TRUE(DecideCopia(c, l).ConTickets);
    c.Electronico = true;
    EXPECT_FALSE(DecideCopia(c, l).ConTickets);
}

// Seven blanks are there in both cases: with nothing paid they are the whole footer; with cash and
// card three stand between the four texts and four trail behind. The heading "Su pago: " brings a
// blank of its own.
TEST(SentenciasImpresion, PaymentFooterKeepsItsSeparators) {
    MediosDePago m;
    EXPECT_EQ(FormulaPieDePago(m), "PieDePagina = '       '");
    m.DescripcionEfectivo = QStringLiteral("Caja");
    // Parsed with a decimal point, printed with a comma and without the trailing zero: 150.50
    // becomes 150,5.
    m.ImporteEfectivo = vb::Currency::parse(QStringLiteral("150.50"));
    m.DescripcionTarjeta = QStringLiteral("TARJETA");
    m.ImporteTarjeta = vb::Currency::parse(QStringLiteral("20"));
    EXPECT_EQ(FormulaPieDePago(m), "PieDePagina = 'Su pago: Caja 150,5 TARJETA 20    '");
}

TEST(SentenciasImpresion, CopyCountsRoundHalfToEven) {
    // 2.5 to 2 and 3.5 to 4 together pin the rule: rounding half up would give 3 for the first,
    // cutting would give 3 for the second. Text that starts with a number counts by that number,
    // and -2 is not raised to 0.
    const std::vector<std::pair<const char*, int>> casos{{"3", 3},  {"2.5", 2}, {"3.5", 4}, {"2,5", 2},
                                                         {"", 0},   {"x", 0},   {" 4 copias", 4}, {"-2", -2}};
    for (const auto& [texto, copias] : casos) EXPECT_EQ(CantidadConfigurada(QString::fromLatin1(texto)), copias) << texto;
}
