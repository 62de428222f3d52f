#pragma once
// The database login. By the suite's convention a database's login user and password are both the database name;
// the password is a setting of the workstation's INI file (section LoginBaseDeDatos, key = database name) whose
// default is that name, so a server whose login has a real password can be reached too.
#include <QString>

// The suite's INI file of the workstation, in the program folder.
QString ArchivoIniSuite();

// The login password of the database: the setting (as written, or in the stored form of Encripta), else the name.
QString ClaveLoginBase(const QString& DbName);
// Whether a password other than the database name is configured for it.
bool ClaveLoginConfigurada(const QString& DbName);
