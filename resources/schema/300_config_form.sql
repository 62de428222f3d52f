-- Per-user settings of the suite's forms; the paged grid keeps its column choice here, one row per program and
-- command line, user and grid (NOMBRE "@QMDBGRID", PROPIEDAD "CamposSel").
CREATE TABLE dbo.TA_CONFIG_FORM (
    FORMULARIO varchar(100) NOT NULL,
    USUARIO varchar(50) NOT NULL,
    TIPOOBJETO varchar(50) NULL,
    NOMBRE varchar(50) NOT NULL,
    PROPIEDAD varchar(50) NOT NULL,
    DATAFIELD varchar(50) NULL,
    VALOR varchar(4000) NULL,
    CONSTRAINT PK_TA_CONFIG_FORM PRIMARY KEY (FORMULARIO, USUARIO, NOMBRE, PROPIEDAD)
)
GO
