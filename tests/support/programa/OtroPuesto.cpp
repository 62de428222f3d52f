// The other workstation of the lock tests: takes the write lock of the SQLite file named by its argument (BEGIN
// IMMEDIATE), answers '1' on standard output ('0' when it could not) and holds the lock until its standard input
// closes.
#include <sqlite3.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    sqlite3* db = nullptr;
    char c = '0';
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        c = '1';
    if (write(STDOUT_FILENO, &c, 1) != 1) return 1;
    while (read(STDIN_FILENO, &c, 1) > 0) {
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
