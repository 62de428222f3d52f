#pragma once
// ADO's enumerations, with ADO's values: the translated procedures pass these numbers as they stand.

namespace ado {

enum CursorTypeEnum : int { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2,
                            adOpenStatic = 3 };

enum LockTypeEnum : int { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3,
                          adLockBatchOptimistic = 4 };

enum CursorLocationEnum : int { adUseNone = 1, adUseServer = 2, adUseClient = 3 };

enum ObjectStateEnum : int { adStateClosed = 0, adStateOpen = 1, adStateConnecting = 2, adStateExecuting = 4,
                             adStateFetching = 8 };

enum EditModeEnum : int { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };

enum PositionEnum : int { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };

enum IsolationLevelEnum : int {
    adXactUnspecified = -1, adXactChaos = 16, adXactReadUncommitted = 256, adXactBrowse = 256,
    adXactCursorStability = 4096, adXactReadCommitted = 4096, adXactRepeatableRead = 65536,
    adXactSerializable = 1048576, adXactIsolated = 1048576
};

enum SchemaEnum : int { adSchemaColumns = 4, adSchemaTables = 20, adSchemaPrimaryKeys = 28 };

enum DataTypeEnum : int {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adDate = 7, adBSTR = 8,
    adBoolean = 11, adVariant = 12, adDecimal = 14, adTinyInt = 16, adUnsignedTinyInt = 17, adBigInt = 20,
    adGUID = 72, adBinary = 128, adChar = 129, adWChar = 130, adNumeric = 131, adDBDate = 133, adDBTime = 134,
    adDBTimeStamp = 135, adVarChar = 200, adLongVarChar = 201, adVarWChar = 202, adLongVarWChar = 203,
    adVarBinary = 204, adLongVarBinary = 205
};

// ADO's own error numbers (raised as vb::Error) and the provider's HRESULTs (Error.Number of provider errors).
namespace err {
constexpr int NoCurrentRecord = 3021;
constexpr int OperationNotAllowed = 3219;     // e.g. closing a recordset in the middle of an edit
constexpr int NotUpdatable = 3251;            // lock type or provider does not allow the change
constexpr int ItemNotFound = 3265;
constexpr int WrongType = 3421;               // a value of the wrong type for the field
constexpr int ObjectClosed = 3704;
constexpr int ObjectOpen = 3705;
constexpr int ProviderNotFound = 3706;
constexpr int ConnectionInvalid = 3709;
constexpr int E_FAIL_ = int(0x80004005);
constexpr int DB_E_ERRORSINCOMMAND = int(0x80040E14);
constexpr int DB_E_NOTABLE = int(0x80040E37);
constexpr int DB_E_INTEGRITYVIOLATION = int(0x80040E2F);
constexpr int DB_E_DATAOVERFLOW = int(0x80040E57);
constexpr int DB_E_CANTCONVERTVALUE = int(0x80040E07);
constexpr int DB_E_ABORTLIMITREACHED = int(0x80040E31);
constexpr int DB_E_ROWNOTFOUND = int(0x80040E38);   // the row to update or delete is no longer there
constexpr int XACT_E_NOTRANSACTION = int(0x8004D00E);
constexpr int XACT_E_XTIONEXISTS = int(0x8004D013);
}  // namespace err

}  // namespace ado
