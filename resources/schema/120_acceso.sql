-- Login and access trail: the menu of the suite's programs, the tasks assigned to each user, and one Control_Acceso
-- row per start-up. Demo users log in as the README says; their passwords are stored in the stored form of
-- Encripta under the default key (a workstation with its own UNIDARIOS_CLAVE_CIFRADO cannot read them).
CREATE TABLE dbo.TA_MENU (
    Clave varchar(20) NOT NULL CONSTRAINT PK_TA_MENU PRIMARY KEY,
    Proceso varchar(100) NULL,
    Nombre varchar(100) NULL
)
GO
CREATE TABLE dbo.TA_TAREAS (
    USUARIO varchar(50) NOT NULL,
    TAREA varchar(20) NOT NULL,
    CONSTRAINT PK_TA_TAREAS PRIMARY KEY (USUARIO, TAREA)
)
GO
CREATE TABLE dbo.Control_Acceso (
    ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Control_Acceso PRIMARY KEY,
    Maquina varchar(50) NULL,
    Usuario varchar(50) NULL,
    Formulario varchar(100) NULL,
    Tarea varchar(100) NULL,
    Ingreso varchar(20) NULL,
    NombreUsuario varchar(50) NULL
)
GO
UPDATE TA_USUARIOS SET SISTEMA = 'DORS', PASSWORD = '~1dCGVd8w=' WHERE NOMBRE = 'ADMIN'
UPDATE TA_USUARIOS SET SISTEMA = 'DORS', PASSWORD = '~1ejWdbMP37Y0=' WHERE NOMBRE = 'OPERADOR'
INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('FLOTA', 'unidarios', 'Flota de unidades')
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'FLOTA')
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('OPERADOR', 'FLOTA')
GO
