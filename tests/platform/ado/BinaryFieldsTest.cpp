// Binary fields end to end: bytes written through an updatable recordset and read back exact, on the embedded
// engine and through the SQLite ODBC driver.
#include "Raised.h"
#include "TestEnv.h"

#include "platform/ado/Connection.h"
#include "platform/vb/Conversions.h"

using namespace ado;

namespace {

struct EngineCase {
    const char* name;
    bool embedded;
    const char* createTable;
};

const EngineCase engines[] = {
    {"embedded", true,
     "CREATE TABLE AUX_IMAGENES (ID int NOT NULL PRIMARY KEY, NOMBRE varchar(20) NULL, IMAGEN image NULL, "
     "FIRMA varbinary(16) NULL)"},
    {"odbc", false,
     "CREATE TABLE AUX_IMAGENES (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(20), IMAGEN LONGVARBINARY, FIRMA VARBINARY(16))"},
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }

// An image-sized value holding every byte value, zeros and invalid UTF-8 included.
QByteArray everyByte(int size) {
    QByteArray b(size, '\0');
    // 7 is odd, so each full run of 256 bytes holds every value once; i / 256 shifts the next run
    // by one (byte 0 is 0, byte 256 is 1), so swapped or repeated chunks would show.
    for (int i = 0; i < size; ++i) b[i] = char((i * 7 + i / 256) % 256);
    return b;
}

class BinaryFieldsTest : public UnidariosTest, public ::testing::WithParamInterface<EngineCase> {
protected:
    void SetUp() override {
        // The variable is set before the base SetUp and given back after the base TearDown, so
        // both run with the fixtures' resources.
        savedResources_ = qgetenv("UNIDARIOS_RESOURCES");
        qputenv("UNIDARIOS_RESOURCES", ADO_FIXTURES);
        UnidariosTest::SetUp();
        cn.setCursorLocation(adUseClient);
        // The server name (embebido) selects the embedded engine; the other case needs the SQLite
        // driver at this path.
        if (GetParam().embedded)
            cn.Open("PROVIDER=SQLOLEDB;Server=(embebido);Database =BINARIOS;UId=BINARIOS;Pwd=BINARIOS;");
        else
            cn.Open("Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=" + tempFile("odbc.db") + ";");
        cn.Execute(GetParam().createTable);
    }
    void TearDown() override {
        // SetUp may have failed before the connection opened, and closing a closed ADO connection
        // is an error.
        if (cn.State() == adStateOpen) cn.Close();
        UnidariosTest::TearDown();
        qputenv("UNIDARIOS_RESOURCES", savedResources_);
    }
    Connection cn;

private:
    QByteArray savedResources_;
};

}  // namespace

TEST_P(BinaryFieldsTest, ImageWrittenInChunksComesBackByteForByte) {
    const QByteArray image = everyByte(20000);
    Recordset rs;
    rs.Open("SELECT * FROM AUX_IMAGENES", cn, adOpenDynamic, adLockOptimistic);
    rs.AddNew();
    rs.Fields("ID").setValue(1);
    rs.Fields("NOMBRE").setValue("logo");
    // 20000 bytes make four chunks of 4096 and a last one of 3616. They add up in the pending
    // record, so ActualSize is already 20000 before Update.
    for (int at = 0; at < image.size(); at += 4096)
        rs.Fields("IMAGEN").AppendChunk(vb::Variant::bytes(image.mid(at, 4096)));
    rs.Fields("FIRMA").setValue(vb::Variant::bytes(QByteArray()));
    EXPECT_EQ(rs.Fields("IMAGEN").ActualSize(), image.size());
    rs.Update();

    Recordset back;
    back.Open("SELECT ID, IMAGEN, FIRMA FROM AUX_IMAGENES", cn, adOpenStatic, adLockOptimistic);
    ASSERT_FALSE(back.Eof());
    EXPECT_EQ(back.Fields("IMAGEN").Type(), adLongVarBinary);
    const vb::Variant stored = back.Fields("IMAGEN").Value();
    ASSERT_TRUE(stored.isBytes());
    EXPECT_TRUE(stored.bytesValue() == image);
    ASSERT_TRUE(back.Fields("FIRMA").Value().isBytes());   // empty, not Null
    EXPECT_TRUE(back.Fields("FIRMA").Value().bytesValue().isEmpty());

    QByteArray pieces;
    // Each GetChunk goes on where the last one stopped: three pieces of 6000, one of 2000, then
    // Null, which ends the loop. Having read Value earlier does not move that position.
    for (vb::Variant piece = back.Fields("IMAGEN").GetChunk(6000); !piece.isNull();
         piece = back.Fields("IMAGEN").GetChunk(6000)) {
        ASSERT_TRUE(piece.isBytes());
        pieces += piece.bytesValue();
    }
    EXPECT_TRUE(pieces == image);

    // A text given to a binary field is its UTF-16 bytes, which CStr reads back as the same text.
    back.Fields("FIRMA").setValue("añ");
    back.Update();
    const vb::Variant firma = cn.Execute("SELECT FIRMA FROM AUX_IMAGENES WHERE ID = 1").Fields(0).Value();
    ASSERT_TRUE(firma.isBytes());
    // The explicit length is needed because the bytes contain zeros, where a plain C string would
    // end.
    EXPECT_EQ(firma.bytesValue(), QByteArray("a\0\xf1\0", 4));
    EXPECT_EQ(vb::CStr(firma), "añ");
    EXPECT_EQ(errorOf([&] { back.Fields("IMAGEN").setValue(12); }), err::WrongType);
}

INSTANTIATE_TEST_SUITE_P(Ado, BinaryFieldsTest, ::testing::ValuesIn(engines),
                         [](const auto& info) { return std::string(info.param.name); });
