-- Purchase VAT-book data of cash movements: the VAT conditions and the occasional suppliers the VAT-book form
-- offers in its supplier lookup. VAT-condition codes are stored as typed ('1'); an occasional supplier's
-- condition is kept right-justified with blanks to four characters ('   1'), as its maintenance window writes it.
CREATE TABLE dbo.TA_CONDIVA (
    CODIGO varchar(4) NOT NULL CONSTRAINT PK_TA_CONDIVA PRIMARY KEY,
    DESCRIPCION varchar(50) NULL
)
GO
CREATE TABLE dbo.V_TA_PROVEVENTUALES (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_V_TA_PROVEVENTUALES PRIMARY KEY,
    NOMBRE varchar(50) NULL,
    CUIT varchar(13) NULL,
    CONDIVA varchar(4) NULL
)
GO
INSERT INTO TA_CONDIVA (CODIGO, DESCRIPCION) VALUES ('1', 'Responsable Inscripto')
INSERT INTO TA_CONDIVA (CODIGO, DESCRIPCION) VALUES ('4', 'Exento')
INSERT INTO TA_CONDIVA (CODIGO, DESCRIPCION) VALUES ('5', 'Consumidor Final')
INSERT INTO TA_CONDIVA (CODIGO, DESCRIPCION) VALUES ('6', 'Responsable Monotributo')
-- The suite's document type of a supplier's CUIT on the VAT book.
INSERT INTO TA_TIPODOCUMENTO (CODIGO, DESCRIPCION) VALUES ('   1', 'C.U.I.T.')
GO
INSERT INTO V_TA_PROVEVENTUALES (NOMBRE, CUIT, CONDIVA) VALUES ('Gomeria El Puente', '20-12345678-6', '   1')
INSERT INTO V_TA_PROVEVENTUALES (NOMBRE, CUIT, CONDIVA) VALUES ('Lavadero Centro', '27-23456789-1', '   6')
INSERT INTO V_TA_PROVEVENTUALES (NOMBRE, CUIT, CONDIVA) VALUES ('Estacion Ruta 3', '30-71234567-1', '   1')
INSERT INTO V_TA_PROVEVENTUALES (NOMBRE, CUIT, CONDIVA) VALUES ('Repuestos Avellaneda', '20-34567890-6', '   4')
GO
