-- Missing-stock reports of the lookup dialogs (F12 on an article).
CREATE TABLE dbo.V_MV_FALTANTES (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    FechaHora DATETIME NULL,
    IdArticulo VARCHAR(25) NULL,
    Descripcion VARCHAR(100) NULL,
    Usuario VARCHAR(50) NULL
)
GO
