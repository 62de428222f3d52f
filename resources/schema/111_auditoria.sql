-- Audit rows of actions on vouchers (and failed logins), and rows of failed data scripts. Nothing reads them back.
CREATE TABLE dbo.V_MV_CPTEACCIONES (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_V_MV_CPTEACCIONES PRIMARY KEY,
    TC varchar(4) NOT NULL,
    IDCOMPROBANTE varchar(20) NOT NULL,
    IDCOMPLEMENTO int NOT NULL CONSTRAINT DF_V_MV_CPTEACCIONES_IDCOMPLEMENTO DEFAULT (0),
    TIPO_ACCION varchar(2) NOT NULL,
    FECHAHORA datetime NOT NULL,
    USUARIO varchar(50) NULL,
    PC varchar(50) NULL,
    SYSTEMUSER varchar(255) NULL,
    PROCESO varchar(255) NULL,
    PROCESOLOTE varchar(50) NULL,
    CUENTA varchar(15) NULL
)
GO
CREATE TABLE dbo.AUX_ERR (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_AUX_ERR PRIMARY KEY,
    PROCESO varchar(255) NULL,
    FECHA datetime NULL,
    ERROR int NULL,
    DESCRIPCION varchar(250) NULL,
    SQL varchar(max) NULL,
    PC varchar(50) NULL,
    USUARIO varchar(50) NULL
)
GO
