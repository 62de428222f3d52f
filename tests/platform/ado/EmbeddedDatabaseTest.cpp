// The embedded engine: databases made from schema scripts, recordsets read and written back, batches, two
// workstations on one file, and the file failing under it (a full disk, a lock held, files left empty or half
// made). The fixture's scripts are under tests/fixtures/ado/schema.
#include "DiscoChico.h"
#include "OtroPuesto.h"
#include "Raised.h"
#include "TestEnv.h"

#include "platform/ado/Command.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ProgresoLectura.h"
#include "platform/ado/SqliteEngine.h"
#include "platform/ado/Transaction.h"
#include "platform/tsql/Schema.h"
#include "platform/tsql/Session.h"
#include "platform/vb/Conversions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

using namespace ado;

namespace {

QString embedded(const QString& db) {
    return "PROVIDER=SQLOLEDB;Server=(embebido);Database =" + db + ";UId=" + db + ";Pwd=" + db + ";";
}

class EmbeddedDatabaseTest : public UnidariosTest {
protected:
    void SetUp() override {
        savedResources_ = qgetenv("UNIDARIOS_RESOURCES");
        qputenv("UNIDARIOS_RESOURCES", ADO_FIXTURES);
        UnidariosTest::SetUp();
    }
    void TearDown() override {
        UnidariosTest::TearDown();
        qputenv("UNIDARIOS_RESOURCES", savedResources_);
    }
    Connection open(const QString& db = "FLOTA", int cursorLocation = adUseClient) {
        Connection cn;
        cn.setCursorLocation(cursorLocation);
        cn.Open(embedded(db));
        return cn;
    }
    static int scalar(Connection& cn, const QString& sql) { return vb::CLng(cn.Execute(sql).Fields(0).Value()); }
    QString flota() const { return programFolder() + "/FLOTA.db"; }
    QStringList databaseFiles() const {
        return QDir(programFolder()).entryList({"*.db", ".*.db"}, QDir::Files | QDir::Hidden);
    }

private:
    QByteArray savedResources_;
};

}  // namespace

TEST_F(EmbeddedDatabaseTest, MadeOnFirstOpenFromItsOwnScriptsOrTheCompanySchema) {
    Connection cn = open("Flota");
    EXPECT_TRUE(QFileInfo::exists(programFolder() + "/Flota.db"));
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES"), 3);
    EXPECT_NE(errorOf([&] { cn.Execute("SELECT * FROM TA_PARAMETROS"); }), 0);   // not the company schema
    EXPECT_FALSE(cn.ConnectionString().contains("Pwd", Qt::CaseInsensitive));
    EXPECT_EQ(cn.Execute("SELECT SYSTEM_USER").Fields(0).Value().stringValue(), "Flota");   // the login
    EXPECT_EQ(cn.DefaultDatabase(), "Flota");
    cn.setDefaultDatabase("FLOTA");
    EXPECT_NE(errorOf([&] { cn.setDefaultDatabase("OTRA"); }), 0);
    EXPECT_EQ(cn.Errors()[0].NativeError, 911);
    cn.Execute("INSERT INTO MA_MOVILES (PATENTE) VALUES ('AE000AA')");
    cn.Close();

    // The same database in another letter case: the file is opened, not made again.
    Connection again = open("FLOTA");
    EXPECT_EQ(scalar(again, "SELECT COUNT(*) FROM MA_MOVILES"), 4);

    Connection company = open("Sucursal2");
    Recordset company_name = company.Execute("SELECT VALOR FROM TA_PARAMETROS WHERE CLAVE = 'EMPRESA'");
    EXPECT_EQ(company_name.Fields(0).Value().stringValue(), "Transportes del Sur");
    EXPECT_EQ(databaseFiles(), QStringList({"Flota.db", "Sucursal2.db"}));
}

// A long read's function runs inside the statement, from SQLite's progress handler. A statement on the same
// connection is refused there (SQLite is not entered again from its own callback) while one on another connection
// runs; what the function throws comes out of Execute once SQLite has returned, and the connection goes on.
TEST_F(EmbeddedDatabaseTest, ALongReadsFunctionRunsNoStatementOnItsOwnConnection) {
    Connection cn = open();
    Connection otra = open();
    cn.Execute("CREATE TABLE N (V INT)");
    for (int i = 0; i < 100; ++i) cn.Execute(QStringLiteral("INSERT INTO N VALUES (%1)").arg(i));
    const QString lenta = "SELECT COUNT(*) FROM N a, N b, N c";
    QString propia, ajena;
    int llamadas = 0;
    SetProgresoLectura([&] {
        if (llamadas++ == 0) {
            try {
                cn.Execute("SELECT COUNT(*) FROM N");
                propia = "ejecutada";
            } catch (const vb::Error& e) {
                propia = e.description;
            }
            ajena = QString::number(scalar(otra, "SELECT COUNT(*) FROM N"));
        }
        return false;
    });
    EXPECT_EQ(scalar(cn, lenta), 1000000);
    EXPECT_TRUE(propia.contains("ocupada")) << propia.toStdString();
    EXPECT_EQ(ajena, "100");
    SetProgresoLectura([]() -> bool { throw std::runtime_error("lanzada en la lectura"); });
    EXPECT_THROW(cn.Execute(lenta), std::runtime_error);
    SetProgresoLectura({});
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM N"), 100);
}

TEST_F(EmbeddedDatabaseTest, BadNamesAndBrokenScriptsOpenNothing) {
    for (const char* name : {"../fuera", "a/b", " ", ".oculta"}) {
        SCOPED_TRACE(name);
        Connection cn;
        EXPECT_EQ(errorOf([&] { cn.Open(embedded(name)); }), err::E_FAIL_);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError, 4060);
        EXPECT_EQ(cn.State(), adStateClosed);
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(programFolder()).absolutePath() + "/fuera.db"));

    Connection cn;
    EXPECT_NE(errorOf([&] { cn.Open(embedded("ROTA")); }), 0);
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_TRUE(cn.Errors()[0].Description.contains("020_mal.sql")) << cn.Errors()[0].Description.toStdString();
    EXPECT_EQ(databaseFiles(), QStringList());   // neither the half-made database nor its temporary file
}

TEST_F(EmbeddedDatabaseTest, RecordsetNavigatesAndDescribesItsFields) {
    Connection cn = open();
    Recordset rs;
    rs.Open("SELECT ID, PATENTE, MARCA, KILOS, IMPORTE, ALTA FROM MA_MOVILES ORDER BY ID", cn);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.CursorType(), adOpenStatic);
    const struct {
        const char* name;
        int type;
        int size;
    } fields[] = {{"ID", adInteger, 4}, {"patente", adVarChar, 7}, {"Marca", adVarChar, 30},
                  {"KILOS", adDouble, 8}, {"IMPORTE", adCurrency, 8}, {"ALTA", adDBTimeStamp, 0}};
    ASSERT_EQ(rs.Fields().Count(), 6);
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(rs.Fields(f.name).Type(), f.type);
        if (f.size) {
            EXPECT_EQ(rs.Fields(f.name).DefinedSize(), f.size);
        }
    }
    EXPECT_EQ(rs.Fields(1).Name(), "PATENTE");
    EXPECT_EQ(rs.Fields("IMPORTE").Value().currencyValue().raw(), 15002500);
    EXPECT_EQ(rs.Fields("ALTA").Value().dateValue().date(), QDate(2024, 1, 31));
    EXPECT_EQ(errorOf([&] { rs.Fields(6); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.Fields("NO_HAY"); }), err::ItemNotFound);

    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), adPosBOF);
    EXPECT_EQ(errorOf([&] { rs.MovePrevious(); }), err::NoCurrentRecord);
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_TRUE(rs.Fields("KILOS").Value().isNull());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(errorOf([&] { rs.Fields("PATENTE").Value(); }), err::NoCurrentRecord);
    rs.Move(-2);
    EXPECT_EQ(rs.Fields("PATENTE").Value().stringValue(), "AC456EF");
    rs.Close();
    EXPECT_EQ(errorOf([&] { rs.Eof(); }), err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { rs.Close(); }), err::ObjectClosed);

    rs.Open("SELECT * FROM MA_MOVILES WHERE 1 = 0", cn);
    EXPECT_TRUE(rs.Bof() && rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);

    Connection server = open("FLOTA", adUseServer);   // a server-side forward-only cursor does not count
    Recordset fwd;
    fwd.Open("MA_MOVILES", server);
    EXPECT_EQ(fwd.RecordCount(), -1);
    EXPECT_EQ(fwd.Fields().Count(), 7);
}

TEST_F(EmbeddedDatabaseTest, FieldNamesBeyondAsciiAreFoundWithoutRegardToCaseButNotToAccents) {
    Connection cn = open();
    Recordset rs;
    rs.Open("SELECT PATENTE AS [Descripción], MARCA AS [Nº] FROM MA_MOVILES ORDER BY ID", cn);
    EXPECT_EQ(rs.Fields("DESCRIPCIÓN").Value().stringValue(), "AB123CD");
    EXPECT_EQ(rs.Fields("nº").Name(), "Nº");
    EXPECT_EQ(errorOf([&] { rs.Fields("DESCRIPCION"); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.Fields("Descripció"); }), err::ItemNotFound);
    rs.Close();

    // A first letter beyond ASCII folds too; of two fields of one name (a join's), the first is found.
    rs.Open("SELECT PATENTE AS [Ñandú], MARCA AS [ñANDÚ], ID AS [Él] FROM MA_MOVILES ORDER BY ID", cn);
    EXPECT_EQ(rs.Fields("ñandú").Value().stringValue(), "AB123CD");
    EXPECT_EQ(rs.Fields("ÑANDÚ").Value().stringValue(), "AB123CD");
    EXPECT_EQ(rs.Fields().Item("éL").Name(), "Él");
    EXPECT_EQ(errorOf([&] { rs.Fields("Ñandu"); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.Fields(""); }), err::ItemNotFound);
    rs.Close();

    // The same in a wide result, read twice: the fields of both sides of a join, the first side's found.
    for (int i = 0; i < 2; ++i) {
        rs.Open("SELECT * FROM MA_MOVILES a JOIN MA_MOVILES b ON b.ID = a.ID + 1 ORDER BY a.ID", cn);
        ASSERT_EQ(rs.Fields().Count(), 14);
        EXPECT_EQ(rs.Fields("patente").Value().stringValue(), "AB123CD");
        EXPECT_EQ(rs.Fields("Id").Value().longValue(), 1);
        EXPECT_EQ(rs.Fields("MARCA").Name(), rs.Fields(2).Name());
        EXPECT_EQ(errorOf([&] { rs.Fields("PATENTES"); }), err::ItemNotFound);
        EXPECT_EQ(errorOf([&] { rs.Fields("PATENTÉ"); }), err::ItemNotFound);
        rs.Close();
    }
}

TEST_F(EmbeddedDatabaseTest, UpdatableRecordsetWritesBackAndShowsStoredDefaults) {
    Connection cn = open();
    Recordset rs;
    rs.Open("SELECT * FROM MA_MOVILES ORDER BY ID", cn, adOpenDynamic, adLockOptimistic);
    rs.AddNew();
    rs.Fields("PATENTE").setValue("AF000ZZ");
    rs.Fields("MARCA").AppendChunk("Mer");
    rs.Fields("MARCA").AppendChunk("cedes");
    rs.Fields("IMPORTE").setValue("1.234,5");
    rs.Update();
    EXPECT_EQ(rs.Fields("ID").Value().longValue(), 4);              // identity as stored
    EXPECT_EQ(rs.Fields("ESTADO").Value().stringValue(), "ACTIVO");  // default as stored
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.Fields("MARCA").GetChunk(4).stringValue(), "Merc");
    EXPECT_EQ(rs.Fields("MARCA").GetChunk(100).stringValue(), "edes");
    EXPECT_TRUE(rs.Fields("MARCA").GetChunk(1).isNull());

    rs.MoveFirst();
    rs.Fields("MARCA").setValue("Scania R450");
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    rs.MoveNext();   // leaving an edited row stores it
    rs.Delete();
    EXPECT_EQ(errorOf([&] { rs.Fields("PATENTE").Value(); }), err::NoCurrentRecord);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("PATENTE").Value().stringValue(), "AD789GH");

    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES WHERE MARCA = 'Scania R450'"), 1);
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES WHERE PATENTE = 'AC456EF'"), 0);
    EXPECT_EQ(cn.Execute("SELECT IMPORTE FROM MA_MOVILES WHERE PATENTE = 'AF000ZZ'").Fields(0).Value()
                  .currencyValue().raw(), 12345000);

    EXPECT_EQ(errorOf([&] { rs.Fields("KILOS").setValue("mucho"); }), err::WrongType);
    rs.CancelUpdate();
    rs.AddNew();
    rs.Fields("PATENTE").setValue("AB123CD");   // already there
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(cn.Errors()[0].SQLState, "23000");
    EXPECT_EQ(rs.EditMode(), adEditAdd);   // the refused row stays pending for the caller to cancel
    EXPECT_EQ(errorOf([&] { rs.Close(); }), err::OperationNotAllowed);
    rs.CancelUpdate();
    EXPECT_EQ(rs.Fields("PATENTE").Value().stringValue(), "AD789GH");
    rs.Close();
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES"), 3);

    Recordset ro;
    ro.Open("SELECT * FROM MA_MOVILES", cn);
    EXPECT_EQ(errorOf([&] { ro.AddNew(); }), err::NotUpdatable);
}

// One text run with other values each time: the values are data, the table's identity, defaults and checks apply as
// to any write, and a refused row raises as Execute does and leaves the next run unharmed.
TEST_F(EmbeddedDatabaseTest, ACommandRunsOneTextWithItsValuesBoundAsData) {
    Connection cn = open();
    Command c;
    c.setActiveConnection(cn);
    c.setCommandText("INSERT INTO MA_MOVILES (\"PATENTE\", MARCA, IMPORTE) VALUES (?, ?, ?)");
    int32_t filas = -1;
    c.Execute(&filas, {vb::Variant(QStringLiteral("AE111AA")), vb::Variant(QStringLiteral("O'N'); DELETE FROM MA_MOVILES")),
                       vb::Variant(vb::CDec(vb::Variant(QStringLiteral("12,5"))))});
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(errorOf([&] {
                  c.Execute(nullptr, {vb::Variant(QStringLiteral("AB123CD")), vb::Variant::null(), vb::Variant::null()});
              }),
              err::DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(cn.Errors()[0].SQLState, "23000");
    c.Execute(nullptr, {vb::Variant(QStringLiteral("AE222BB")), vb::Variant::null(), vb::Variant::null()});

    Recordset rs = cn.Execute("SELECT PATENTE, MARCA, IMPORTE, ESTADO FROM MA_MOVILES WHERE ID > 3 ORDER BY ID");
    QStringList vistas;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fila;
        for (int i = 0; i < 4; ++i) fila << (rs.Fields(i).Value().isNull() ? "Null" : vb::CStr(rs.Fields(i).Value()));
        vistas << fila.join('|');
    }
    EXPECT_EQ(vistas, (QStringList{"AE111AA|O'N'); DELETE FROM MA_MOVILES|12,5|ACTIVO", "AE222BB|Null|Null|ACTIVO"}))
        << "identities drawn, the default applied, the text stored as given";

    Command cerrada;
    cerrada.setActiveConnection(Connection());
    cerrada.setCommandText("DELETE FROM MA_MOVILES");
    EXPECT_EQ(errorOf([&] { cerrada.Execute(); }), err::ConnectionInvalid);
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES"), 5);
}

TEST_F(EmbeddedDatabaseTest, RowsWrittenThroughAWritableViewAreReadBackByTheirKey) {
    Connection cn = open();
    cn.Execute("CREATE VIEW V_MOVILES AS SELECT ID, PATENTE AS DOMINIO, MARCA, ESTADO FROM MA_MOVILES");
    Recordset rs;
    rs.Open("SELECT * FROM V_MOVILES ORDER BY ID", cn, adOpenDynamic, adLockOptimistic);
    rs.AddNew();
    rs.Fields("DOMINIO").setValue("AF000ZZ");
    rs.Update();
    EXPECT_EQ(rs.Fields("ID").Value().longValue(), 4);
    EXPECT_EQ(rs.Fields("ESTADO").Value().stringValue(), "ACTIVO");

    // The view named as the table written: its INSTEAD OF triggers take the row, which has no rowid of its own and
    // is read back by the view's key, the identity its table drew.
    detail::Outcome opened;
    const auto engine = detail::SqliteEngine::open("FLOTA", 5, opened);
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->primaryKey("v_moviles"), QStringList{"ID"});
    detail::RowWrite insert;
    insert.table = "V_MOVILES";
    insert.columns = {"DOMINIO", "MARCA"};
    insert.values = {"AG111AA", "Fiat"};
    const detail::Outcome added = engine->write(insert);
    ASSERT_TRUE(added.errors.isEmpty()) << added.errors[0].message.toStdString();
    ASSERT_EQ(added.resultSets.value(0).rows.size(), 1);
    const QList<vb::Variant>& row = added.resultSets[0].rows[0];
    EXPECT_EQ(row[0].longValue(), 5);
    EXPECT_EQ(row[1].stringValue(), "AG111AA");
    EXPECT_EQ(row[3].stringValue(), "ACTIVO");

    // A row written by all its values (no key at hand) is found through the view too.
    detail::RowWrite update;
    update.kind = detail::RowWrite::Update;
    update.table = "V_MOVILES";
    update.columns = {"MARCA"};
    update.values = {"Fiat Iveco"};
    update.keyColumns = {"DOMINIO", "MARCA"};
    update.keyValues = {"AG111AA", "Fiat"};
    update.wholeRowKey = true;
    EXPECT_EQ(engine->write(update).recordsAffected, 1);
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES WHERE MARCA = 'Fiat Iveco' AND ID = 5"), 1);
}

// What a write knows of its table (view or table, key, identity) is kept from one row to the next: it follows the
// schema when another workstation changes it between two rows.
TEST_F(EmbeddedDatabaseTest, RowsWrittenAfterTheSchemaChangedAreReadBackAsTheSchemaIsNow) {
    Connection other = open();
    other.Execute("CREATE VIEW V_ALTAS AS SELECT ID AS NRO, PATENTE AS DOMINIO, ESTADO FROM MA_MOVILES");
    detail::Outcome opened;
    const auto engine = detail::SqliteEngine::open("FLOTA", 5, opened);
    ASSERT_TRUE(engine);
    // One row added to V_ALTAS; the stored row read back, by column.
    auto add = [&](const QString& dominio) {
        detail::RowWrite w;
        w.table = "V_ALTAS";
        w.columns = {"DOMINIO"};
        w.values = {vb::Variant(dominio)};
        const detail::Outcome out = engine->write(w);
        QMap<QString, QString> row;
        if (!out.errors.isEmpty() || out.resultSets.value(0).rows.size() != 1) return row;
        const tsql::ResultSet& back = out.resultSets[0];
        for (int i = 0; i < back.columns.size(); ++i)
            row.insert(back.columns[i].name, back.rows[0][i].isNull() ? "Null" : vb::CStr(back.rows[0][i]));
        return row;
    };

    auto row = add("AF000ZZ");   // through the view's trigger, read back by the key of the table it shows
    EXPECT_EQ(row["NRO"], "4");
    EXPECT_EQ(row["ESTADO"], "ACTIVO");

    other.Execute("DROP VIEW V_ALTAS");
    other.Execute("CREATE TABLE V_ALTAS (ID int IDENTITY(10,1) NOT NULL PRIMARY KEY, DOMINIO varchar(7) NULL, "
                  "ESTADO varchar(10) NOT NULL DEFAULT ('NUEVO'))");
    row = add("AG111AA");   // a table now: read back by its rowid
    EXPECT_EQ(row["ID"], "10");
    EXPECT_EQ(row["ESTADO"], "NUEVO");

    other.Execute("ALTER TABLE V_ALTAS ADD ORIGEN varchar(10) NOT NULL DEFAULT ('CARGA')");
    row = add("AH222BB");
    EXPECT_EQ(row["ID"], "11");
    EXPECT_EQ(row["ORIGEN"], "CARGA");

    other.Execute("DROP TABLE V_ALTAS");
    other.Execute("CREATE VIEW V_ALTAS AS SELECT ID AS NRO, PATENTE AS DOMINIO, ESTADO FROM MA_MOVILES");
    row = add("AJ333CC");   // a view again: no rowid of its own, its table's key again
    EXPECT_EQ(row["NRO"], "5");
    EXPECT_EQ(row["DOMINIO"], "AJ333CC");
}

// A row read and changed is found by its table's key as declared now: a table made again with another key (by
// another workstation, or a temporary table of this connection) never has a row found by the old key.
TEST_F(EmbeddedDatabaseTest, ARowIsFoundByTheKeyItsTableHasNow) {
    for (const QString table : {"AUX_CLAVE", "#CLAVE"}) {
        SCOPED_TRACE(table.toStdString());
        Connection cn = open();
        Connection other = open();
        Connection& ddl = table.startsWith('#') ? cn : other;   // a temporary table is its connection's own
        auto changeFirst = [&](const QString& order, const QString& column, const QString& value) {
            Recordset rs;
            rs.Open("SELECT * FROM " + table + " ORDER BY " + order, cn, adOpenDynamic, adLockOptimistic);
            rs.Fields(column).setValue(value);
            rs.Update();
        };
        ddl.Execute("CREATE TABLE " + table + " (A int NOT NULL PRIMARY KEY, B varchar(5) NOT NULL)");
        ddl.Execute("INSERT INTO " + table + " (A, B) VALUES (1, 'x')");
        ddl.Execute("INSERT INTO " + table + " (A, B) VALUES (2, 'x')");
        changeFirst("A", "B", "z");
        EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM " + table + " WHERE B = 'z'"), 1);

        ddl.Execute("DROP TABLE " + table);
        ddl.Execute("CREATE TABLE " + table + " (A int NOT NULL, B varchar(5) NOT NULL PRIMARY KEY)");
        ddl.Execute("INSERT INTO " + table + " (A, B) VALUES (1, 'x')");
        ddl.Execute("INSERT INTO " + table + " (A, B) VALUES (1, 'y')");
        changeFirst("B", "A", "7");
        EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM " + table + " WHERE A = 7"), 1);
        Recordset key = cn.OpenSchema(adSchemaPrimaryKeys, {vb::Variant(), vb::Variant(), table});
        ASSERT_EQ(key.RecordCount(), 1);
        EXPECT_EQ(key.Fields("COLUMN_NAME").Value().stringValue(), "B");
    }
}

TEST_F(EmbeddedDatabaseTest, RowsWithoutAKeyAreFoundByTheirValuesOneAtATime) {
    Connection cn = open();
    Recordset rs;
    rs.Open("SELECT * FROM AUX_NOTAS", cn, adOpenDynamic, adLockOptimistic);
    rs.Fields("TEXTO").setValue("cambiada");
    rs.Update();
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM AUX_NOTAS WHERE TEXTO = 'cambiada'"), 1);
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM AUX_NOTAS WHERE TEXTO = 'igual'"), 1);

    // Another workstation changes the row meanwhile: it is no longer found, and nothing is overwritten.
    Connection other = open();
    other.Execute("UPDATE AUX_NOTAS SET TEXTO = 'ajena' WHERE TEXTO = 'igual'");
    rs.MoveNext();
    rs.Fields("TEXTO").setValue("mía");
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::DB_E_ROWNOTFOUND);
    EXPECT_EQ(cn.Errors().Count(), 1);
    rs.CancelUpdate();
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM AUX_NOTAS WHERE TEXTO = 'ajena'"), 1);
}

TEST_F(EmbeddedDatabaseTest, BatchesGoOnAfterAFailureAndRaiseOnlyForTheFirstStatement) {
    Connection cn = open();
    int32_t affected = 0;
    cn.Execute("UPDATE MA_MOVILES SET KILOS = 1", &affected);
    EXPECT_EQ(affected, 3);

    cn.Execute("BEGIN TRANSACTION");
    cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 1)\r\n"
               "INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('FA', 1)\r\n"
               "INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('NC', 1)");
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError, 2627);
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS"), 3);   // first and third applied, still open
    cn.Execute("ROLLBACK TRANSACTION");
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS"), 1);

    EXPECT_EQ(errorOf([&] {
                  cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('FA', 1)\n"
                             "INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('ND', 1)");
              }),
              err::DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS WHERE CODIGO = 'ND'"), 1);

    cn.BeginTrans();
    cn.Execute("DELETE FROM TA_TALONARIOS");
    cn.RollbackTrans();
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS"), 2);
}

TEST_F(EmbeddedDatabaseTest, InspectingATextTellsOneReadOnlyQueryFromWritesAndSecondStatementsRunningNothing) {
    Connection cn = open();
    using K = tsql::QueryKind;
    const std::pair<const char*, K> casos[] = {
        {"SELECT * FROM MA_MOVILES WHERE KILOS > 0 ORDER BY KILOS DESC", K::ReadOnly},
        {"SELECT TOP 1 * FROM MA_MOVILES WHERE KILOS IN (SELECT KILOS FROM MA_MOVILES)", K::ReadOnly},
        // T-SQL needs no separator between statements.
        {"SELECT * FROM MA_MOVILES WHERE 1=1 DELETE FROM MA_MOVILES", K::Several},
        {"SELECT * FROM MA_MOVILES WHERE 1=1; UPDATE MA_MOVILES SET KILOS = 0", K::Several},
        {"DELETE FROM MA_MOVILES", K::Writes},
        {"BEGIN TRANSACTION", K::Writes},
        {"SELECT * FROM NO_EXISTE", K::Unreadable},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(cn.InspectQuery(texto), esperado) << texto;
    // Nothing ran.
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES"), 3);
    EXPECT_FALSE(cn.InTransaction());
    cn.Close();
    EXPECT_EQ(errorOf([&] { cn.InspectQuery("SELECT 1"); }), err::ObjectClosed);
}

TEST_F(EmbeddedDatabaseTest, SecondWorkstationMeetsTheDuplicateKeyInsideItsTransaction) {
    Connection first = open();
    first.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 7)");
    Connection second = open();
    second.Execute("BEGIN TRANSACTION\n"
                   "INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('NC', 1)\n"
                   "INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 8)");
    ASSERT_EQ(second.Errors().Count(), 1);
    EXPECT_EQ(second.Errors()[0].NativeError, 2627);
    EXPECT_EQ(second.Errors()[0].SQLState, "23000");
    EXPECT_EQ(second.Errors()[0].Number, err::DB_E_INTEGRITYVIOLATION);
    second.Execute("ROLLBACK TRANSACTION");

    EXPECT_EQ(scalar(first, "SELECT COUNT(*) FROM TA_TALONARIOS WHERE CODIGO = 'NC'"), 0);
    EXPECT_EQ(scalar(first, "SELECT ULTIMO FROM TA_TALONARIOS WHERE CODIGO = 'RC'"), 7);
    EXPECT_EQ(scalar(first, "SELECT COUNT(*) FROM TA_TALONARIOS"), 2);
}

TEST_F(EmbeddedDatabaseTest, SecondWorkstationWaitsForTheFirstsWriteTransaction) {
    Connection first = open();
    Connection second = open();
    second.setCommandTimeout(10);

    first.Execute("BEGIN TRANSACTION");
    first.Execute("UPDATE TA_TALONARIOS SET ULTIMO = 5 WHERE CODIGO = 'FA'");
    std::thread committer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        first.Execute("COMMIT TRANSACTION");
    });
    QElapsedTimer clock;
    clock.start();
    second.Execute("UPDATE TA_TALONARIOS SET ULTIMO = ULTIMO + 1 WHERE CODIGO = 'FA'");
    const qint64 waited = clock.elapsed();
    committer.join();
    EXPECT_GE(waited, 300);
    EXPECT_EQ(scalar(second, "SELECT ULTIMO FROM TA_TALONARIOS WHERE CODIGO = 'FA'"), 6);

    // Held past the command time-out: the second gives up with an error after waiting, not at once.
    first.Execute("BEGIN TRANSACTION");
    first.Execute("UPDATE TA_TALONARIOS SET ULTIMO = 9 WHERE CODIGO = 'FA'");
    second.setCommandTimeout(1);
    clock.restart();
    EXPECT_NE(errorOf([&] { second.Execute("UPDATE TA_TALONARIOS SET ULTIMO = 0 WHERE CODIGO = 'FA'"); }), 0);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(second.Errors().Count(), 1);
    first.Execute("ROLLBACK TRANSACTION");
    EXPECT_EQ(scalar(second, "SELECT ULTIMO FROM TA_TALONARIOS WHERE CODIGO = 'FA'"), 6);
}

// Closing a connection gathers the planner's statistics on what it searched, but never waits for a file another
// workstation is writing.
TEST_F(EmbeddedDatabaseTest, ClosingGathersStatisticsWithoutWaitingForABusyFile) {
    Connection first = open();
    first.Execute("CREATE INDEX IX_MARCA ON MA_MOVILES (MARCA)");
    auto searchAndClose = [&] {
        Connection second = open();
        second.setCommandTimeout(10);
        second.Execute("SELECT * FROM MA_MOVILES WHERE MARCA = 'Scania'");
        QElapsedTimer clock;
        clock.start();
        second.Close();
        return clock.elapsed();
    };
    first.Execute("BEGIN TRANSACTION");
    first.Execute("UPDATE TA_TALONARIOS SET ULTIMO = 5 WHERE CODIGO = 'FA'");
    EXPECT_LT(searchAndClose(), 1000);
    first.Execute("COMMIT TRANSACTION");
    searchAndClose();
    EXPECT_EQ(scalar(first, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"), 1);
}

TEST_F(EmbeddedDatabaseTest, SchemaRowsetsListTablesAndColumns) {
    Connection cn = open();
    Recordset tables = cn.OpenSchema(adSchemaTables);
    QStringList names;
    for (; !tables.Eof(); tables.MoveNext()) {
        names << tables.Fields("TABLE_NAME").Value().stringValue();
        EXPECT_EQ(tables.Fields("TABLE_TYPE").Value().stringValue(), "TABLE");
    }
    EXPECT_TRUE(names.contains("MA_MOVILES") && names.contains("AUX_NOTAS") && names.contains("TA_TALONARIOS"));
    EXPECT_EQ(cn.OpenSchema(adSchemaTables, {vb::Variant(), vb::Variant(), "ma_moviles"}).RecordCount(), 1);
    EXPECT_EQ(cn.OpenSchema(adSchemaTables, {"OTRA"}).RecordCount(), 0);

    Recordset cols = cn.OpenSchema(adSchemaColumns, {"flota", vb::Variant(), "MA_MOVILES", "patente"});
    ASSERT_EQ(cols.RecordCount(), 1);
    EXPECT_EQ(cols.Fields("COLUMN_NAME").Value().stringValue(), "PATENTE");
    EXPECT_EQ(cols.Fields("DATA_TYPE").Value().longValue(), adVarChar);
    EXPECT_EQ(cols.Fields("CHARACTER_MAXIMUM_LENGTH").Value().longValue(), 7);
    EXPECT_EQ(cn.OpenSchema(adSchemaColumns, {"flota", vb::Variant(), "MA_MOVILES"}).RecordCount(), 7);
}

TEST_F(EmbeddedDatabaseTest, AFullDiskInsideTheBatchLeavesNothingOfItAfterTheRollback) {
    open().Close();   // made, and its log folded into the file

    // The batch writes more than the page cache holds, so SQLite spills it to the file half way, where the size
    // limit stops it and SQLite ends the transaction on its own.
    QString batch = "BEGIN TRANSACTION\nINSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('A', 1)\n";
    for (int i = 0; i < 16; ++i) batch += "INSERT INTO AUX_NOTAS (USUARIO, TEXTO, MONTO) SELECT USUARIO, TEXTO, MONTO FROM AUX_NOTAS\n";
    batch += "INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('Z', 1)";

    const int child = inChildProcess([&] {
        signal(SIGXFSZ, SIG_IGN);
        sqlite3_soft_heap_limit64(256 * 1024);
        const rlim_t limit = rlim_t(QFileInfo(flota()).size() + 256 * 1024);
        const rlimit fsize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) return 10;
        Connection cn = open();
        cn.Execute(batch);
        const Errors& errors = cn.Errors();
        if (errors.Count() < 2) return 11;   // the failure, then the statements refused after it
        const int failure = errors[0].NativeError;
        if (failure != 823 && failure != 1105) return 12;
        for (int i = 1; i < errors.Count(); ++i)
            if (errors[i].NativeError != 3930) return 13;
        // Refused until the caller's ROLLBACK, also in a later Execute; then work goes on.
        if (errorOf([&] { cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('Y', 1)"); }) == 0) return 14;
        if (cn.Errors()[0].NativeError != 3930) return 15;
        if (errorOf([&] { cn.Execute("COMMIT TRANSACTION"); }) == 0) return 16;
        cn.Execute("ROLLBACK TRANSACTION");
        if (cn.Errors().Count() != 0) return 17;
        return scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS") == 1 ? 0 : 18;
    });
    EXPECT_EQ(child, 0);

    Connection cn = open();
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS"), 1);   // only the row of the fixture
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM AUX_NOTAS"), 2);
}

TEST_F(EmbeddedDatabaseTest, ABusyFileFailsTheWholeBatchAfterOneCommandTimeOut) {
    open().Close();
    // The other workstation: a process holding the write lock until told to let go.
    OtroPuesto holder(flota());
    ASSERT_TRUE(holder.bloquea());

    Connection cn = open();
    cn.setCommandTimeout(1);
    QString updates;
    for (int i = 0; i < 20; ++i) updates += "\nUPDATE TA_TALONARIOS SET ULTIMO = ULTIMO + 1 WHERE CODIGO = 'FA'";
    for (const QString& batch : {"BEGIN TRANSACTION" + updates, updates.mid(1)}) {
        SCOPED_TRACE(batch.left(20).toStdString());
        QElapsedTimer clock;
        clock.start();
        EXPECT_NE(errorOf([&] { cn.Execute(batch); }), 0);
        const qint64 waited = clock.elapsed();
        EXPECT_GE(waited, 900);
        EXPECT_LT(waited, 1600);
        ASSERT_EQ(cn.Errors().Count(), 1);   // the rest of the batch was not run
        EXPECT_EQ(cn.Errors()[0].NativeError, 1222);
    }
    EXPECT_EQ(errorOf([&] { cn.Execute("ROLLBACK TRANSACTION"); }) != 0, true);   // the failed BEGIN opened none
    {  // Under one shared time-out a batch and the write after it wait once between them.
        QElapsedTimer clock;
        clock.start();
        SharedTimeout una(cn);
        EXPECT_NE(errorOf([&] { cn.Execute(updates.mid(1)); }), 0);
        EXPECT_NE(errorOf([&] { cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('ZZ', 1)"); }), 0);
        EXPECT_LT(clock.elapsed(), 1600);
    }

    EXPECT_TRUE(holder.suelta());
    cn.Execute("BEGIN TRANSACTION" + updates + "\nCOMMIT TRANSACTION");
    EXPECT_EQ(cn.Errors().Count(), 0);
    EXPECT_EQ(scalar(cn, "SELECT ULTIMO FROM TA_TALONARIOS WHERE CODIGO = 'FA'"), 20);
}

TEST_F(EmbeddedDatabaseTest, AnEmptyFileIsMadeAgainAndALeftOverOfAKilledRunGoes) {
    const QString leftover = programFolder() + "/.nueva-a1B2c3.db";
    for (const QString& f : {flota(), leftover}) {
        QFile touched(f);
        ASSERT_TRUE(touched.open(QIODevice::WriteOnly));
        if (f == leftover) touched.write("half made");
    }
    Connection cn = open();
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES"), 3);
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

TEST_F(EmbeddedDatabaseTest, FailuresOfTheFileItselfAreToldInSpanishWithTheServersNumbers) {
    {   // not a database at all
        QFile junk(flota());
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'x'));
    }
    Connection cn;
    EXPECT_NE(errorOf([&] { cn.Open(embedded("FLOTA")); }), 0);
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError, 824);
    EXPECT_TRUE(cn.Errors()[0].Description.contains("dañado")) << cn.Errors()[0].Description.toStdString();
    QFile::remove(flota());

    // A file SQLite can only read (as for a user without write permission on it).
    open().Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(flota()).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    {
        tsql::Session session(db);
        const tsql::BatchResult r = session.execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 1)");
        ASSERT_EQ(r.errors.size(), 1);
        EXPECT_EQ(r.errors[0].nativeError, 3906);
        EXPECT_EQ(r.errors[0].message, "No se puede actualizar la base de datos porque es de solo lectura.");
    }
    sqlite3_close(db);
}

TEST_F(EmbeddedDatabaseTest, ATransactionOfCodeIsRolledBackOnEveryPathButItsCommit) {
    Connection cn = open();
    const auto talonarios = [&] { return scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS"); };
    {
        Transaction t(cn);
        cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 1)");
        t.Commit();
    }
    EXPECT_EQ(talonarios(), 2);

    // An error leaves the scope: undone, and the error is still in Errors for whoever reports it.
    EXPECT_EQ(errorOf([&] {
                  Transaction t(cn);
                  cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('NC', 1)");
                  cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 2)");
                  t.Commit();
              }),
              err::DB_E_INTEGRITYVIOLATION);
    EXPECT_FALSE(cn.InTransaction());
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError, 2627);
    EXPECT_EQ(talonarios(), 2);

    {   // the connection is lost inside: nothing to undo on this side, and nothing raised from the destructor
        Transaction t(cn);
        cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('ND', 1)");
        cn.SimulateLostConnection();
    }
    cn.Close();
    cn.Open(embedded("FLOTA"));
    EXPECT_EQ(talonarios(), 2);
}

TEST_F(EmbeddedDatabaseTest, ATransactionABatchOpenedIsAdoptedCommittedOrRolledBackOnce) {
    Connection cn = open();
    const auto filas = [&](const char* codigo) {
        return scalar(cn, QStringLiteral("SELECT COUNT(*) FROM TA_TALONARIOS WHERE CODIGO = '%1'").arg(codigo));
    };
    {   // adopted before the batch runs, committed as the batch would commit it
        Transaction t(cn, Transaction::Adopt);
        cn.Execute("BEGIN TRANSACTION\nINSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 1)");
        EXPECT_TRUE(cn.InTransaction());
        t.Commit();
        EXPECT_FALSE(cn.InTransaction());
    }
    EXPECT_EQ(filas("RC"), 1);

    {   // a batch refused halfway is rolled back once: a later transaction in the same scope is not undone
        Transaction t(cn, Transaction::Adopt);
        cn.Execute("BEGIN TRANSACTION\nINSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('NC', 1)\n"
                   "INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 2)");
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError, 2627);
        t.Rollback();
        EXPECT_FALSE(cn.InTransaction());
        EXPECT_EQ(cn.Errors().Count(), 0);
        cn.Execute("BEGIN TRANSACTION\nINSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('ND', 1)");
    }
    ASSERT_TRUE(cn.InTransaction());
    cn.Execute("COMMIT TRANSACTION");
    EXPECT_EQ(filas("NC"), 0);
    EXPECT_EQ(filas("ND"), 1);

    // Adopted after the batch ran, an error leaves the scope: undone, and the error stays in Errors.
    EXPECT_EQ(errorOf([&] {
                  cn.Execute("BEGIN TRANSACTION\nUPDATE TA_TALONARIOS SET ULTIMO = 5");
                  Transaction t(cn, Transaction::Adopt);
                  cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 3)");
                  t.Commit();
              }),
              err::DB_E_INTEGRITYVIOLATION);
    EXPECT_FALSE(cn.InTransaction());
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError, 2627);
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS WHERE ULTIMO = 5"), 0);

    {   // left uncommitted: rolled back at the end of the scope
        Transaction t(cn, Transaction::Adopt);
        cn.Execute("BEGIN TRANSACTION\nDELETE FROM TA_TALONARIOS");
    }
    EXPECT_FALSE(cn.InTransaction());
    EXPECT_EQ(filas("RC"), 1);

    {   // a batch that opened nothing leaves nothing to end
        Transaction t(cn, Transaction::Adopt);
        cn.Execute("UPDATE TA_TALONARIOS SET ULTIMO = 9 WHERE CODIGO = 'ND'");
    }
    EXPECT_EQ(cn.Errors().Count(), 0);
    EXPECT_EQ(scalar(cn, "SELECT ULTIMO FROM TA_TALONARIOS WHERE CODIGO = 'ND'"), 9);

    {   // the connection is lost inside: nothing raised from the destructor
        Transaction t(cn, Transaction::Adopt);
        cn.Execute("BEGIN TRANSACTION\nDELETE FROM TA_TALONARIOS");
        cn.SimulateLostConnection();
    }
    EXPECT_FALSE(cn.InTransaction());
    cn.Close();
    cn.Open(embedded("FLOTA"));
    EXPECT_EQ(filas("RC"), 1);
}

namespace {

// The first column of a query's rows on the file straight through SQLite, read only.
QString straightText(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    QString answer = "not opened";
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        tsql::Session session(db);   // the collations and functions of the schema
        sqlite3_stmt* st = nullptr;
        answer = "not run";
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            answer.clear();
            while (sqlite3_step(st) == SQLITE_ROW)
                answer += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return answer;
}

// What SQLite's own check of the file's pages says ("ok" for a sound file).
QString quickCheck(const QString& file) { return straightText(file, "PRAGMA quick_check"); }

// A statement on the file straight through SQLite, as an earlier version of the program or another tool runs it;
// SQLite's error, empty when it ran.
QString straight(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    QString error;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        error = sqlite3_errmsg(db);
    else {
        tsql::Session session(db);   // the collations and functions of the schema
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) error = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return error;
}

}  // namespace

// A program killed with its log beside the file, and the user removing the file alone to start over: the new file
// never takes that log.
TEST_F(EmbeddedDatabaseTest, ANewFileNeverTakesTheLogOfTheOneGoneBeforeIt) {
    const QString stale = tempFile("viejo.db-wal");
    {
        Connection cn = open();
        cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('OLD', 7)");
        for (int i = 0; i < 50; ++i) cn.Execute("UPDATE MA_MOVILES SET KILOS = KILOS + 1");
        ASSERT_TRUE(QFile::copy(flota() + "-wal", stale));   // the log with its frames, as a kill leaves it
    }
    for (const QString& f : {flota(), flota() + "-wal", flota() + "-shm"}) QFile::remove(f);
    ASSERT_TRUE(QFile::copy(stale, flota() + "-wal"));

    Connection cn = open();
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS WHERE CODIGO = 'OLD'"), 0);
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS"), 1);
    cn.Close();
    EXPECT_EQ(quickCheck(flota()), "ok");
}

// The file deleted, moved away or replaced by another (a backup put back) while a workstation has it open: every
// later write (and, once one was refused, every read) is refused with the file named, nothing more goes into the file it had, and the next start, even after
// a kill, opens the file now there, sound, with no log of the one before.
TEST_F(EmbeddedDatabaseTest, AFileDeletedMovedOrReplacedWhileOpenTakesNoMoreWrites) {
    struct Caso {
        const char* nombre;
        int talonarios;   // rows of TA_TALONARIOS at the next start
    };
    const Caso casos[] = {{"deleted", 1}, {"moved", 1}, {"replaced", 2}};
    const QString copia = tempFile("copia.db");
    const QString movido = tempFile("movido.db");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const QString& f : {flota(), flota() + "-wal", flota() + "-shm", copia, movido}) QFile::remove(f);
        {
            Connection cn = open();
            cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('BAK', 1)");
        }
        ASSERT_EQ(straight(flota(), qPrintable("VACUUM INTO '" + copia + "'")), "");
        const int child = inChildProcess([&] {
            Connection cn = open();
            cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('ANT', 1)");   // saved before
            const QString name = c.nombre;
            if (name == "deleted" && !QFile::remove(flota())) return 10;
            if (name == "moved" && !QFile::rename(flota(), movido)) return 10;
            if (name == "replaced" && ::rename(QFile::encodeName(copia).constData(), QFile::encodeName(flota()).constData()) != 0)
                return 10;
            // A write on its own, and a transaction of code (a staging's start) are refused, naming the file.
            if (errorOf([&] { cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('DES', 1)"); }) == 0)
                return 11;
            const QString aviso = cn.Errors()[0].Description;
            if (!aviso.contains(flota()) || !aviso.contains("borrado, movido o reemplazado")) return 12;
            if (errorOf([&] { cn.BeginTrans(); }) == 0) return 13;
            if (!cn.Errors()[0].Description.contains(flota())) return 14;
            // The connection has left the file: reads are refused as well, naming it.
            if (errorOf([&] { scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS"); }) == 0) return 15;
            if (!cn.Errors()[0].Description.contains(flota())) return 16;
            ::raise(SIGKILL);
            return 17;
        });
        EXPECT_EQ(child, 128 + SIGKILL);
        if (QString(c.nombre) == "moved") {   // what was saved before went with the file
            EXPECT_EQ(quickCheck(movido), "ok");
            EXPECT_EQ(straightText(movido, "SELECT group_concat(CODIGO) FROM (SELECT CODIGO FROM TA_TALONARIOS ORDER BY 1)"), "ANT,BAK,FA");
        }
        Connection cn = open();
        EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS WHERE CODIGO = 'DES'"), 0);
        EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS"), c.talonarios);
        cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('NUE', 1)");
        cn.Close();
        EXPECT_EQ(quickCheck(flota()), "ok");
    }
}

// A column added to a table after a writable view of it: the view writes it, also in a file made by an earlier
// version, whose view triggers were made before the column.
TEST_F(EmbeddedDatabaseTest, AColumnAddedAfterAWritableViewIsWrittenThroughIt) {
    Connection cn = open();
    cn.Execute("CREATE VIEW V_TODOS AS SELECT * FROM MA_MOVILES");
    cn.Execute("ALTER TABLE MA_MOVILES ADD COLOR varchar(20) NULL");
    const auto color = [&](int id) {
        return vb::CStr(cn.Execute(QString("SELECT COALESCE(COLOR, '(nulo)') FROM MA_MOVILES WHERE ID = %1").arg(id))
                            .Fields(0)
                            .Value());
    };
    cn.Execute("UPDATE V_TODOS SET COLOR = 'Rojo' WHERE ID = 1");
    EXPECT_EQ(color(1), "Rojo");
    cn.Execute("INSERT INTO V_TODOS (PATENTE, COLOR) VALUES ('AE000AA', 'Azul')");
    EXPECT_EQ(color(4), "Azul");
    cn.Close();

    ASSERT_EQ(straight(flota(), "ALTER TABLE MA_MOVILES ADD COLUMN MODELO TEXT"), "");
    cn = open();
    cn.Execute("UPDATE V_TODOS SET MODELO = 'R 450' WHERE ID = 2");
    EXPECT_EQ(vb::CStr(cn.Execute("SELECT MODELO FROM MA_MOVILES WHERE ID = 2").Fields(0).Value()), "R 450");
    // A column dropped goes from the view's writes too.
    cn.Execute("ALTER TABLE MA_MOVILES DROP COLUMN COLOR");
    EXPECT_EQ(cn.Errors().Count(), 0);
    cn.Execute("UPDATE V_TODOS SET MARCA = 'Volvo' WHERE ID = 3");
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES WHERE MARCA = 'Volvo'"), 1);
}

// The same, when another workstation holds the file's write lock at the open: no write through the view stores a
// Null in place of its value; with the lock still held it is refused, and once free the view writes the column.
TEST_F(EmbeddedDatabaseTest, AViewWhoseTriggersCouldNotBeRemadeAtTheOpenIsNotWrittenStale) {
    {
        Connection cn = open();
        cn.Execute("CREATE VIEW V_TODOS AS SELECT * FROM MA_MOVILES");
    }
    ASSERT_EQ(straight(flota(), "ALTER TABLE MA_MOVILES ADD COLUMN MODELO TEXT"), "");
    OtroPuesto otro(flota());
    ASSERT_TRUE(otro.bloquea());
    Connection cn;
    cn.setCommandTimeout(1);
    cn.Open(embedded("FLOTA"));
    EXPECT_NE(errorOf([&] { cn.Execute("UPDATE V_TODOS SET MODELO = 'R 450' WHERE ID = 2"); }), 0);
    ASSERT_TRUE(otro.suelta());
    cn.Execute("UPDATE V_TODOS SET MODELO = 'R 450' WHERE ID = 2");
    cn.Execute("INSERT INTO V_TODOS (PATENTE, MODELO) VALUES ('AE000AA', 'Actros')");
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES WHERE ID = 2 AND MODELO = 'R 450'"), 1);
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES WHERE PATENTE = 'AE000AA' AND MODELO = 'Actros'"), 1);
}

// A first start on a full disk: the database is not made and the message says the disk is full.
TEST_F(EmbeddedDatabaseTest, ADatabaseNotMadeForLackOfSpaceSaysTheDiskIsFull) {
    const int child = inChildProcess([&] {
        if (!MontaDiscoChico(programFolder(), 64)) return 50;
        if (!LlenaDisco(programFolder())) return 10;
        QFile::resize(programFolder() + "/.relleno", QFileInfo(programFolder() + "/.relleno").size() - 16 * 1024);
        Connection cn;
        if (errorOf([&] { cn.Open(embedded("FLOTA")); }) == 0) return 11;
        if (!cn.Errors()[0].Description.contains("el disco está lleno")) {
            fprintf(stderr, "%s\n", qPrintable(cn.Errors()[0].Description));
            return 12;
        }
        return databaseFiles().isEmpty() ? 0 : 13;
    });
    if (child == 50) GTEST_SKIP() << "this machine mounts no file system for a test";
    EXPECT_EQ(child, 0);
}

using ShippedSchemaTest = UnidariosTest;

TEST_F(ShippedSchemaTest, TheShippedScriptsBuildTheCompanyDatabase) {
    qputenv("UNIDARIOS_RESOURCES", ADO_RESOURCES);
    Connection cn;
    cn.Open(embedded("EMPRESA"));
    EXPECT_TRUE(QFileInfo::exists(programFolder() + "/EMPRESA.db"));
    EXPECT_EQ(cn.Errors().Count(), 0);

    // Its writable views' triggers are as an open makes them (no open rewrites them), and follow a column added to
    // the table of a restricted view.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(programFolder() + "/EMPRESA.db").constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    {
        tsql::Session session(db);
        EXPECT_EQ(tsql::detail::staleViewTriggers(db), QStringList());
    }
    sqlite3_close(db);
    cn.Execute("ALTER TABLE MA_CUENTAS ADD RUBRO varchar(10) NULL");
    cn.Execute("INSERT INTO SS_MA_CUENTAS (CODIGO, DESCRIPCION, RUBRO) VALUES ('999', 'Prueba', 'R1')");
    cn.Execute("UPDATE SS_MA_CUENTAS SET RUBRO = 'R2' WHERE CODIGO = '999'");
    EXPECT_EQ(vb::CStr(cn.Execute("SELECT RUBRO FROM MA_CUENTAS WHERE CODIGO = '999'").Fields(0).Value()), "R2");
}


// A company file made before the scripts gained an index gets it at its next open, as the scripts make it (the
// table's key last) and with its table's statistics; while another workstation writes, the open goes on without it.
TEST_F(ShippedSchemaTest, AnIndexTheScriptsGainedIsMadeAtTheNextOpenOfAnOlderFile) {
    qputenv("UNIDARIOS_RESOURCES", ADO_RESOURCES);
    const QString file = programFolder() + "/EMPRESA.db";
    const auto columns = [&](const char* index) {
        return straightText(file, QByteArray("SELECT group_concat(name, ',') FROM pragma_index_info('") + index + "')");
    };
    Connection cn;
    cn.Open(embedded("EMPRESA"));
    cn.Close();
    ASSERT_EQ(columns("IX_MV_ASIENTOS_FECHA"), "FECHA,ID");
    ASSERT_EQ(straight(file, "DROP INDEX IX_MV_ASIENTOS_FECHA"), "");
    ASSERT_EQ(straight(file, "DROP INDEX IX_V_MV_CPTEINSUMOS_CPTE"), "");

    {
        OtroPuesto holder(file);
        ASSERT_TRUE(holder.bloquea());
        cn.setCommandTimeout(1);
        cn.Open(embedded("EMPRESA"));
        EXPECT_EQ(cn.Errors().Count(), 0);
        EXPECT_GT(vb::CLng(cn.Execute("SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA >= '20260101'").Fields(0).Value()), 0);
        cn.Close();
        EXPECT_EQ(columns("IX_MV_ASIENTOS_FECHA"), "");
        EXPECT_TRUE(holder.suelta());
    }

    cn.Open(embedded("EMPRESA"));
    EXPECT_EQ(cn.Errors().Count(), 0);
    EXPECT_EQ(columns("IX_MV_ASIENTOS_FECHA"), "FECHA,ID");
    EXPECT_EQ(columns("IX_V_MV_CPTEINSUMOS_CPTE"), "TC,IDCOMPROBANTE,IDCOMPLEMENTO,ID");
    EXPECT_EQ(straightText(file, "SELECT COUNT(*) FROM sqlite_stat1 WHERE idx = 'IX_MV_ASIENTOS_FECHA'"), "1");
    EXPECT_EQ(quickCheck(file), "ok");
}
