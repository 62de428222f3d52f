-- The statistics database of the suite: its configuration table holds the command time-out of the working
-- connection (key TimeOut, group BaseDeDatos, in seconds).
CREATE TABLE dbo.TA_CONFIGURACION (
    GRUPO varchar(50) NOT NULL CONSTRAINT DF_TA_CONFIGURACION_GRUPO DEFAULT ('DATOS'),
    CLAVE varchar(100) NOT NULL,
    VALOR varchar(255) NULL,
    VALORAUX varchar(max) NULL,
    POLITICANEGOCIO bit NOT NULL CONSTRAINT DF_TA_CONFIGURACION_POLITICANEGOCIO DEFAULT (0),
    CONSTRAINT PK_TA_CONFIGURACION PRIMARY KEY (GRUPO, CLAVE)
)
GO
INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('BaseDeDatos', 'TIMEOUT', '90')
GO
