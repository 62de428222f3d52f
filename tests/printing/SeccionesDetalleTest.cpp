// The detail sections of the voucher stager on the demo database: the task rows of the work order, the input rows
// of the B invoice with their batches and dispatches, the pending inputs of the retail delivery note, and the helpers
// they use (durations, RTF accents, batch lists, statement texts).
#include "ImpresionTest.h"
#include "Raised.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Regional.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/ListasLotes.h"
#include "printing/SentenciasDetalle.h"
#include "printing/TextosTareas.h"

class DetalleStagingTest : public ImpresionTest {
protected:
    // The workstation's staged detail rows of a voucher (not its header and footer rows) in ID order, each as
    // "Tipo|Seccion|COLUMNA1|...|COLUMNAn".
    static QStringList staged(const QString& tc, const QString& id, int columnas = 8) {
        QString sql = QStringLiteral("SELECT Tipo, Seccion");
        for (int i = 1; i <= columnas; ++i) sql += QStringLiteral(", COLUMNA%1").arg(i);
        sql += QStringLiteral(" FROM AUX_MV_CPTE WHERE Usuario = '%1' AND TC = '%2' AND IdComprobante = '%3' AND Tipo <> '' ORDER BY ID")
                   .arg(ClaveEstacion(), TCAlmacenado(tc), id);
        ado::Recordset rs;
        gDB().AbrirRecordset(sql, rs);
        QStringList filas;
        while (!rs.Eof()) {
            QStringList f;
            for (int i = 0; i < rs.Fields().Count(); ++i) f << suite::gUtilTextos().ValorTexto(rs.Fields(i).Value());
            filas << f.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return filas;
    }
    static void configura(const QString& clave, const QString& valor) {
        ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        if (!valor.isNull())
            ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')")
                        .arg(clave, valor));
    }
    static int de(const QStringList& filas, const QString& tipo) {
        int n = 0;
        for (const QString& f : filas) n += f.startsWith(tipo + QLatin1Char('|'));
        return n;
    }
    static QString pad(const QString& s) { return s.leftJustified(50, QLatin1Char(' ')); }
    static void stage(const QString& tc, const QString& id, const QString& tarea = QString()) {
        QString t = tc;
        GeneraAuxiliarComprobantes(t, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), "0", 3, "", "", "", "", {}, {}, tarea);
    }
};


TEST_F(DetalleStagingTest, DurationsUnderEverySeparatorAndLocale) {
    struct Caso {
        const char* separador;  // nullptr: no setting
        vb::Variant duracion;
        bool forzar;
        const char* esperado;
    };
    const std::vector<Caso> casos{
        {nullptr, 75, false, "01:15"},   {nullptr, 600, false, "10:00"}, {nullptr, 6000, false, "100:00"},
        {"  ", 0, false, "00:00"},       {"", 90.5, false, "01:30"},     {"", 91.5, false, "01:32"},
        {"h", 75, false, "01h15"},       {" - ", 61, false, "01 - 01"},  {".", 90, false, "1.50"},
        {".", 30, false, ".50"},         {".", 0, false, ".00"},         {".", QStringLiteral("45"), false, ".75"},
        {".", 90, true, "01:30"},        {"", QStringLiteral("90,5"), false, "01:30"},
    };
    vb::Regional punto;
    punto.decimalSeparator = u'.';
    punto.thousandsSeparator = u',';
    for (const vb::Regional& regional : {vb::Regional::argentina(), punto}) {
        const vb::Regional::Scope escala(regional);
        for (const Caso& c : casos) {
            if (regional.decimalSeparator == u'.' && c.duracion.isString()) continue;
            SCOPED_TRACE(std::string(c.separador ? c.separador : "(none)") + " " + c.esperado);
            configura(QStringLiteral("SEPARADORHORA"), c.separador ? QString::fromUtf8(c.separador) : QString());
            int32_t horas = 7, minutos = 8;
            EXPECT_EQ(FormatoDuracion(c.duracion, horas, minutos, c.forzar), c.esperado);
            // The outputs are set only in the hours-and-minutes form.
            const bool decimal = c.separador && QString::fromUtf8(c.separador) == "." && !c.forzar;
            if (decimal) EXPECT_EQ(horas * 100 + minutos, 708);
        }
    }
    configura(QStringLiteral("SEPARADORHORA"), QStringLiteral("."));
    int32_t horas = 0, minutos = 0;
    FormatoDuracion(90, horas, minutos, true);
    EXPECT_EQ(horas, 1);
    EXPECT_EQ(minutos, 30);
    // An empty duration is no number, in either form.
    EXPECT_EQ(errorOf([] { FormatoDuracion(vb::Variant(QString())); }), 13);
    configura(QStringLiteral("SEPARADORHORA"), QString());
    EXPECT_EQ(errorOf([] { FormatoDuracion(vb::Variant(QString())); }), 13);
}

TEST(TextosTareas, RtfAccentEscapesBecomeLetters) {
    const std::vector<std::pair<const char*, const char*>> casos{
        {"Canci\\f3n", "Canción"},
        {"men\\e9", "mené"},
        {"\\E1rea \\ED \\F3", "área í ó"},
        {"escape con ap\\'f3strofe", "escape con ap\\'f3strofe"},
        {"el men\\fa", "el men\\fa"},
        {"menú MENÚ", "menu MENu"},
        {"{\\fonttbl{\\f3 Arial;}}", "{\\fonttbl{ó Arial;}}"},
        {"", ""},
    };
    for (const auto& [entrada, esperado] : casos) {
        QString texto = QString::fromUtf8(entrada);
        EXPECT_EQ(CorrigeAcentosRTF(texto), QString::fromUtf8(esperado)) << entrada;
        EXPECT_EQ(texto, QString::fromUtf8(esperado));
    }
}

TEST(ListasLotes, SplitsAndPairsBatchesWithQuantities) {
    const std::vector<std::pair<const char*, QStringList>> listas{
        {"A|B|C", {"A", "B", "C", ""}}, {"A", {"A", ""}},         {"", {""}},
        {"A|", {"A", ""}},              {"|A|B", {"A", "B", ""}}, {"A||B", {"A", "", "B", ""}},
        {" a | b ", {"a", "b", ""}},    {"||", {"", ""}},
    };
    for (const auto& [texto, esperado] : listas) {
        QStringList lista{QStringLiteral("viejo")};
        Cuenta_Series_Y_Lotes(QString::fromUtf8(texto), lista);
        EXPECT_EQ(lista, esperado) << texto;
    }
    struct Par {
        QString lotes, cantidades, esperado;
    };
    const std::vector<Par> pares{
        {"L1|L2|L3", "5|0|2", "L1 L3 "}, {"L1|L2", "3", "L1 "},   {"L1|L2", "", ""},
        {"", "5", ""},                   {"L1|L2", "-1|4", "L2 "}, {"L1|L2", "x|abc", ""},
        {"L1|L2", "0,5|0", "L1 "},       {QStringLiteral("L") + QChar(0xFF) + "1|L2", "1|1", "L1 L2 "},
    };
    for (const Par& p : pares) {
        QString lotes = p.lotes;
        EXPECT_EQ(Cuenta_Series_Lotes(lotes, p.cantidades), p.esperado) << p.lotes.toStdString();
        EXPECT_FALSE(lotes.contains(QChar(0xFF)));
    }
}

TEST(SentenciasDetalle, StatementTexts) {
    const QString where = QStringLiteral(" WHERE TC = '  OT' AND IDCOMPROBANTE = '000100000001X' AND IDCOMPLEMENTO = 0");
    EXPECT_EQ(SentenciaTareas(where, ""), "SELECT * FROM V_MV_CPTETAREAS  " + where + " ORDER BY ID ");
    EXPECT_EQ(SentenciaTareas(where, "T'1"), "SELECT * FROM V_MV_CPTETAREAS  " + where + " and idtarea = 'T''1' ORDER BY ID ");
    EXPECT_EQ(SentenciaDiarios(where, "T3"), "SELECT * FROM V_MV_DIARIOS " + where + " and idtarea = 'T3' ORDER BY ID ");
    EXPECT_EQ(SentenciaInsumosNP("000100000030X"),
              "SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = '  NP' AND IDCOMPROBANTE ='000100000030X'  ORDER BY ID");
    const ClaveFila k{"PC1|O'HARA", "  FC", "000100000020B", "0"};
    EXPECT_EQ(FilaDeTarea(k, {"T1", "Tarea d'uno", "01:30", "1,00", "2,00", "3,00"}).Insert(),
              "INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,COPIA,Columna1,Columna2,Columna3,"
              "Columna4,Columna5,Columna6,Columna7) VALUES ('PC1|O''HARA','  FC','000100000020B','0','TA',1,'T1',"
              "'Tarea d''uno',' ','01:30','1,00','2,00','3,00')");
    EXPECT_EQ(SentenciaDespacho(" D7 "), " select * from stk_despachos where ltrim(rtrim(NroLote)) = 'D7'");
    EXPECT_EQ(SentenciaRenglonDespacho(k, "L'9 - ADU Orig."),
              "if not exists(select Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION from Aux_MV_Cpte where "
              "Usuario = 'PC1|O''HARA' and TC = '  FC' and IdComprobante = '000100000020B' and IdComplemento = '0' "
              "and Tipo = 'XX' and SECCION = 'L''9 - ADU Orig.') INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,"
              "IdComplemento,Tipo,COPIA,SECCION) VALUES ('PC1|O''HARA','  FC','000100000020B','0','XX',1,"
              "'L''9 - ADU Orig.')");
    EXPECT_EQ(SentenciaConfigTickets(), "SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS[_]IMPRESION[_]%'");
    const std::vector<std::pair<const char*, const char*>> filtros{
        {"5,12|1", " ( idrubro='   5' or  idrubro='  12')  and ( unegocio='   1') "},
        {"|1,2", " ( unegocio='   1' or  unegocio='   2') "},
        {"5|", " ( idrubro='   5') "},
        {" 5 , ,7|", " ( idrubro='   5' or  idrubro='   7') "},
        {"5", ""}, {"", ""}, {" , | ", ""},
    };
    for (const auto& [valorAux, filtro] : filtros) EXPECT_EQ(FiltroTicket(valorAux), filtro) << valorAux;
    EXPECT_EQ(SeleccionTicket("{V_MV_CPTE.TC} = '  NP'", {"A100", "O'1"}),
              "({V_MV_CPTE.TC} = '  NP') AND ( {AUX_MV_CPTE.IDARTICULO}='A100' OR {AUX_MV_CPTE.IDARTICULO}='O''1' )");
}

TEST_F(DetalleStagingTest, TheWorkOrdersTasksPlainAndRichText) {
    stage("ot", "000100000001X");
    const QStringList filas = staged("OT", "000100000001X");
    ASSERT_EQ(filas.size(), 6) << filas.join('\n').toStdString();
    EXPECT_EQ(filas.mid(0, 3), QStringList({"3|||||||||", "M|Detalles de Tareas a Realizar||||||||", "3|||||||||"}));
    EXPECT_EQ(filas[3], "TA||T1|Cambio de aceite y filtros| |01:30|12000,00|18000,00|9917,36|");
    EXPECT_EQ(filas[4], "TA||T2|Revisión de frenos| |01:15|12000,00|15000,00|9917,36|");
    // The rich-text description follows its task, its accent escapes corrected.
    EXPECT_EQ(filas[5], QString::fromUtf8(
                            "TA||T2|{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Revisión de pastillas y "
                            "discos del camión, área trasera.\\par Próxima revisión en 20.000 km: qué revisar segun el "
                            "plan.}||0|0|0|0|"));

    // Amounts hidden on work orders: the time alone is blanked, on planned and diary rows; any case of "si".
    configura(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("si"));
    stage("OT", "000100000001X");
    EXPECT_EQ(staged("OT", "000100000001X")[3], "TA||T1|Cambio de aceite y filtros| |      |12000,00|18000,00|9917,36|");
    stage("OT", "000100000001X", "T3");
    EXPECT_TRUE(staged("OT", "000100000001X")[3].contains("| |      |0|0|0|"));
    configura(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral(" SI"));
    stage("OT", "000100000001X");
    EXPECT_TRUE(staged("OT", "000100000001X")[3].contains("| |01:30|"));

    // Another type is titled "Realizadas"; a task without time is staged with an empty one; a voucher with diary
    // entries but no planned task, staged whole, gets nothing.
    ejecuta("UPDATE V_MV_CPTETAREAS SET TC = '  FC', IDCOMPROBANTE = '000100000020B', Horas = NULL WHERE IDTAREA = 'T1'");
    stage("FC", "000100000020B");
    const QStringList fc = staged("FC", "000100000020B");
    EXPECT_EQ(fc[1], "M|Detalles de Tareas Realizadas||||||||");
    EXPECT_EQ(fc[3], "TA||T1|Cambio de aceite y filtros| ||12000,00|18000,00|9917,36|");
    stage("OT", "000100000001X");
    EXPECT_EQ(de(staged("OT", "000100000001X"), "TA"), 2);
    ejecuta("DELETE FROM V_MV_CPTETAREAS WHERE IDCOMPROBANTE = '000100000001X'");
    stage("OT", "000100000001X");
    EXPECT_TRUE(staged("OT", "000100000001X").isEmpty());
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(DetalleStagingTest, TaskSheetsPrintPlannedRowsElseTheDiary) {
    // Planned rows win: no diary entry of T2 is staged.
    ejecuta("INSERT INTO V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Observaciones, Minutos) "
            "VALUES ('  OT', '000100000001X', 0, 'T2', 'No se imprime', '', 5)");
    stage("OT", "000100000001X", "T2");
    QStringList filas = staged("OT", "000100000001X");
    ASSERT_EQ(filas.size(), 5);
    EXPECT_TRUE(filas[3].startsWith("TA||T2|Revisión de frenos|"));

    // Without planned rows, the diary: the observations after a line break, an apostrophe whole; blank observations
    // leave the trimmed description alone.
    ejecuta("INSERT INTO V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Observaciones, Minutos) "
            "VALUES ('  OT', '000100000001X', 0, 'T3', '  Lavado  ', '   ', 15)");
    stage("OT", "000100000001X", "T3");
    filas = staged("OT", "000100000001X");
    ASSERT_EQ(filas.size(), 6) << filas.join('\n').toStdString();
    EXPECT_EQ(filas[1], "M|Detalles de Tareas a Realizar||||||||");
    EXPECT_EQ(filas[3], "TA||T3|{\\rtf1\\ansi Diagnóstico eléctrico\r\n Alternador revisado| |00:45|0|0|0|");
    EXPECT_EQ(filas[4], "TA||T3|{\\rtf1\\ansi Prueba en ruta\r\n Sensor 'O2' reemplazado| |00:30|0|0|0|");
    EXPECT_EQ(filas[5], "TA||T3|Lavado| |00:15|0|0|0|");

    // A task with neither planned rows nor entries still gets its band; a task sheet stages no inputs.
    ejecuta("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, Cantidad) "
            "VALUES ('  OT', '000100000001X', 0, 'A100', 'Filtro', 1)");
    stage("OT", "000100000001X", "T9");
    EXPECT_EQ(staged("OT", "000100000001X"),
              QStringList({"3|||||||||", "M|Detalles de Tareas a Realizar||||||||", "3|||||||||"}));
}

TEST_F(DetalleStagingTest, TheBInvoicesInputsBatchesAndDispatches) {
    stage("FC", "000100000020B");
    const QString banda = QStringLiteral("3") + QString(18, QLatin1Char('|'));
    const QStringList esperadas{
        banda,
        QStringLiteral("M|Insumos - Materiales Utilizados - Productos") + QString(17, QLatin1Char('|')),
        banda,
        // VAT added under the B rule (equal prices, positive rate): 121 and 242; the batches with a positive
        // quantity, padded to 50.
        "IN||A100|Filtro de aceite|UN|2|121,00|242,00|100,00|" + pad("L1 L3") + "|502|0|0|0|2|UN|1|" +
            pad("Filtro de aceite") + "|21",
        // Price and net price differ: as stored. Its raw batch is a dispatch: one 'XX' row with its data.
        "IN||B200|Pastillas de freno|JGO|4|121,00|484,00|100,00|" + pad("D9") + "||0|0|0|4|JGO|1|" +
            pad("Pastillas de freno") + "|21",
        QStringLiteral("XX|D9 - 15/03/2026 Orig.China") + QString(17, QLatin1Char('|')),
        // A listed batch found among the dispatches carries its customs office, and gets no 'XX' row.
        "IN||C300|Disco de freno ventilado|UN|1|55250,00|55250,00|50000,00|" + pad("D7 /ADU") + "|1|0|0|0|1|UN|1|" +
            pad("Disco de freno ventilado") + "|10.5",
        // The middle line listed no batch: its blank stays in the summary.
        QStringLiteral("ZZ|L1 L3  D7") + QString(17, QLatin1Char('|')),
    };
    EXPECT_EQ(staged("FC", "000100000020B", 17), esperadas);
    const auto columna = [](const char* col, const char* articulo) {
        return suite::gUtilTextos().ValorTexto(
            valor(QStringLiteral("SELECT %1 FROM AUX_MV_CPTE WHERE Tipo = 'IN' AND COLUMNA1 = '%2'").arg(col, articulo)));
    };
    EXPECT_EQ(columna("PiedePagina", "A100"), "PRV-A100");
    EXPECT_EQ(columna("PiedePagina", "C300"), "");
    EXPECT_EQ(columna("IDARTICULO", "C300"), "C300");
    EXPECT_EQ(columna("CANTIDAD_ORIGEN", "A100"), "0");
    EXPECT_EQ(columna("CANTIDAD_ORIGEN", "B200"), "4");

    // A second line with the same dispatch adds no second 'XX' row.
    ejecuta("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, Cantidad, Importe, "
            "Importe_S_IVA, AlicIVA, Total, Nro_Lote) VALUES ('  FC', '000100000020B', 0, 'B200', 'Pastillas', 1, 121, 100, "
            "21, 121, 'D9')");
    stage("FC", "000100000020B");
    EXPECT_EQ(de(staged("FC", "000100000020B"), "XX"), 1);

    // Timber trade: unit and unit price in columns 16 and 17, no padded description and no supplier's code.
    gGlobales().gMaderera = true;
    stage("FC", "000100000020B");
    EXPECT_TRUE(staged("FC", "000100000020B", 17)[3].endsWith("|UN|1|UN|100")) << staged("FC", "000100000020B", 17)[3].toStdString();
    EXPECT_EQ(columna("PiedePagina", "A100"), "");
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(DetalleStagingTest, BatchTextsByCase) {
    struct Caso {
        const char* tc;
        QString lotes;
        const char* cantidades;
        QString columna8;
        QString resumen;  // empty: no 'ZZ' row
        int despachos;
    };
    const QString largo = QStringLiteral("LOTE-0001|LOTE-0002|LOTE-0003|LOTE-0004|LOTE-0005|LOTE-0006");
    const QString listado = QStringLiteral("LOTE-0001 LOTE-0002 LOTE-0003 LOTE-0004 LOTE-0005 ");
    const std::vector<Caso> casos{
        // A credit note sums up its raw batches even without quantities.
        {"NC", "A|B", "0|0", pad("A|B"), "AB", 0},
        {"FC", "|", "", pad("|"), "", 0},
        {"FC", "D7", "", pad("D7"), "", 1},
        {"FC", largo, "1|1|1|1|1|1", listado.left(50), listado.left(50).trimmed(), 0},
        // An apostrophe keeps its row, its summary and its lookup.
        {"FC", "L'7", "1", pad("L'7"), "L'7", 0},
        {"FC", "D9|X", "2|0", pad("D9 /15/3/2026/Orig.China"), "D9", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lotes.toStdString());
        ejecuta("DELETE FROM V_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000050B'");
        ejecuta("DELETE FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000100000050B'");
        comprobante(c.tc, "000100000050B");
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, "
                               "Cantidad, Importe, Importe_S_IVA, AlicIVA, Total, Nro_Lote, Nro_Serie) VALUES ('%1', "
                               "'000100000050B', 0, 'A100', 'Filtro', 1, 10, 10, 21, 10, '%2', '%3')")
                    .arg(TCAlmacenado(c.tc), QString(c.lotes).replace("'", "''"), c.cantidades));
        stage(c.tc, "000100000050B");
        EXPECT_EQ(vb::CStr(valor("SELECT COLUMNA8 FROM AUX_MV_CPTE WHERE Tipo = 'IN'")), c.columna8);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = 'XX'"), c.despachos);
        EXPECT_EQ(suite::gUtilTextos().ValorTexto(valor("SELECT SECCION FROM AUX_MV_CPTE WHERE Tipo = 'ZZ'")), c.resumen);
    }
}

TEST_F(DetalleStagingTest, EachLineIsPricedFromItsOwnAmounts) {
    comprobante("FC", "000100000051B");
    const char* lineas[] = {"'A100', 100, 100, 21, 200", "'B200', NULL, 100, 21, 300", "'C300', 50, 50, NULL, 50",
                            "'X999', 10, 10, 0, 10"};
    for (const char* l : lineas)
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Importe, "
                               "Importe_S_IVA, AlicIVA, Total) VALUES ('  FC', '000100000051B', 0, %1)")
                    .arg(QLatin1String(l)));
    stage("FC", "000100000051B");
    const QStringList filas = staged("FC", "000100000051B");
    ASSERT_EQ(filas.size(), 7);
    const auto precios = [&](int i) { return filas[i].section('|', 6, 7); };
    EXPECT_EQ(precios(3), "121,00|242,00");
    // A Null price prints empty as 0 and adds no VAT to the total: never the line before's figures.
    EXPECT_EQ(precios(4), "0,00|300,00");
    EXPECT_EQ(precios(5), "50,00|50,00");
    EXPECT_EQ(precios(6), "10,00|10,00");
    // An unknown article prints without a supplier's code.
    EXPECT_EQ(suite::gUtilTextos().ValorTexto(valor("SELECT PiedePagina FROM AUX_MV_CPTE WHERE COLUMNA1 = 'X999'")), "");

    // A proforma gets its VAT only with RobaIvaProforma and the voucher's VAT condition 1.
    comprobante("FP", "000100000052B");
    ejecuta("UPDATE V_MV_CPTE SET CONDIVA = '1' WHERE IDCOMPROBANTE = '000100000052B'");
    ejecuta("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Importe, Importe_S_IVA, AlicIVA, "
            "Total) VALUES ('  FP', '000100000052B', 0, 'A100', 100, 100, 21, 100)");
    for (const auto& [roba, condicion, esperado] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"SI", "1", "121,00|121,00"}, {"si", "1", "121,00|121,00"}, {"NO", "1", "100,00|100,00"},
             {"SI", "5", "100,00|100,00"}}) {
        configura(QStringLiteral("RobaIvaProforma"), QString::fromLatin1(roba));
        ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET CONDIVA = '%1' WHERE IDCOMPROBANTE = '000100000052B'").arg(condicion));
        stage("FP", "000100000052B");
        EXPECT_EQ(staged("FP", "000100000052B")[3].section('|', 6, 7), esperado) << roba << condicion;
    }
}

TEST_F(DetalleStagingTest, ARefusedInputRowShowsTheDatabasesWordsAndTheSectionGoesOn) {
    sqliteDirecto("CREATE TRIGGER rechaza_b200 BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.COLUMNA1 = 'B200' "
                  "BEGIN SELECT RAISE(ABORT, 'Artículo bloqueado por inventario'); END");
    op.answer(1, QStringLiteral("Artículo bloqueado por inventario"));
    stage("FC", "000100000020B");
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbOKOnly);
    const QStringList filas = staged("FC", "000100000020B");
    EXPECT_EQ(de(filas, "IN"), 2);
    // The refused line's dispatch row is not written; the summary still counts its blank.
    EXPECT_EQ(de(filas, "XX"), 0);
    EXPECT_EQ(filas.last().section('|', 0, 1), "ZZ|L1 L3  D7");
}

TEST_F(DetalleStagingTest, TheRetailDeliveryNoteListsItsOrdersPendingInputs) {
    stage("RM", "000100000040X");
    QStringList filas = staged("RM", "000100000040X", 15);
    ASSERT_EQ(filas.size(), 4) << filas.join('\n').toStdString();
    EXPECT_EQ(filas[1].section('|', 0, 1), QString::fromUtf8("M|Insumos - Materiales Utilizados - Productos (Sin Preparación)"));
    // The RM's identity (the rows are selected by it), Columna4 "0", the article for the tickets.
    EXPECT_EQ(filas[3], "IN||B200|Pastillas de freno|JGO|0|121,00|121,00|100,00|||||0|||");
    EXPECT_EQ(suite::gUtilTextos().ValorTexto(valor("SELECT IDARTICULO FROM AUX_MV_CPTE WHERE Tipo = 'IN'")), "B200");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE IdComprobante = '000100000030X'"), 0);

    struct Caso {
        const char* tcOrigen;
        const char* retail;
        int filas;
    };
    // The origin's type compares trimmed and in any case; RETAIL must be "SI" itself.
    for (const Caso& c : std::vector<Caso>{{"np", "SI", 4}, {"  NP", "si", 4}, {"NPX", "SI", 0}, {"  NP", " SI", 0},
                                           {"  NP", "NO", 0}}) {
        SCOPED_TRACE(std::string(c.tcOrigen) + "/" + c.retail);
        ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET TcOrigen = '%1' WHERE IDCOMPROBANTE = '000100000040X'").arg(c.tcOrigen));
        configura(QStringLiteral("RETAIL"), QString::fromLatin1(c.retail));
        stage("RM", "000100000040X");
        EXPECT_EQ(staged("RM", "000100000040X").size(), c.filas);
    }
    // Nothing pending: the band alone.
    configura(QStringLiteral("RETAIL"), QStringLiteral("SI"));
    ejecuta("DELETE FROM VT_V_MV_Insumos_NPPendiente");
    stage("RM", "000100000040X");
    EXPECT_EQ(staged("RM", "000100000040X").size(), 3);
    EXPECT_TRUE(op.prompts().isEmpty());
}
