-- The address-book file ZUK.mdb: permanent tables, report work tables and indexes.
-- Text columns ignore case in comparisons, orders and LIKE. Flags hold 0 or 1.
-- Uid is a record's lasting identity in exported cards and rows (a UUID for the records made
-- here, the other program's UID for imported ones); every row has one.
-- Every statement can run again on a file that already has it.

-- One row per person.
CREATE TABLE IF NOT EXISTS Person (
    ID INTEGER PRIMARY KEY NOT NULL,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    LastName TEXT COLLATE NOCASE,
    AddressOne TEXT COLLATE NOCASE,
    AddressTwo TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    State TEXT COLLATE NOCASE,
    ZipCode TEXT COLLATE NOCASE,
    Country TEXT COLLATE NOCASE,
    AddressList SMALLINT,
    PhoneNumber1 TEXT COLLATE NOCASE,
    PhoneNumber2 TEXT COLLATE NOCASE,
    PhoneNumber3 TEXT COLLATE NOCASE,
    PhoneNumber4 TEXT COLLATE NOCASE,
    PhoneNumber5 TEXT COLLATE NOCASE,
    PhoneNumber6 TEXT COLLATE NOCASE,
    PhoneType1 TEXT COLLATE NOCASE,
    PhoneType2 TEXT COLLATE NOCASE,
    PhoneType3 TEXT COLLATE NOCASE,
    PhoneType4 TEXT COLLATE NOCASE,
    PhoneType5 TEXT COLLATE NOCASE,
    PhoneType6 TEXT COLLATE NOCASE,
    Company TEXT COLLATE NOCASE,
    BirthMonth TEXT COLLATE NOCASE,
    BirthDate INTEGER,
    BirthYear TEXT COLLATE NOCASE,
    SSN TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    Internet TEXT COLLATE NOCASE,
    PlannerNotes TEXT COLLATE NOCASE,
    Memo TEXT COLLATE NOCASE,
    Uid TEXT
);

-- One row per business.
CREATE TABLE IF NOT EXISTS Business (
    BusinessID INTEGER PRIMARY KEY NOT NULL,
    BusinessName TEXT COLLATE NOCASE,
    ContactPerson TEXT COLLATE NOCASE,
    AccountNumber TEXT COLLATE NOCASE,
    AddressOne TEXT COLLATE NOCASE,
    AddressTwo TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    State TEXT COLLATE NOCASE,
    ZipCode TEXT COLLATE NOCASE,
    Country TEXT COLLATE NOCASE,
    AddressList SMALLINT,
    PhoneNumber1 TEXT COLLATE NOCASE,
    PhoneNumber2 TEXT COLLATE NOCASE,
    PhoneNumber3 TEXT COLLATE NOCASE,
    PhoneNumber4 TEXT COLLATE NOCASE,
    PhoneNumber5 TEXT COLLATE NOCASE,
    PhoneNumber6 TEXT COLLATE NOCASE,
    PhoneType1 TEXT COLLATE NOCASE,
    PhoneType2 TEXT COLLATE NOCASE,
    PhoneType3 TEXT COLLATE NOCASE,
    PhoneType4 TEXT COLLATE NOCASE,
    PhoneType5 TEXT COLLATE NOCASE,
    PhoneType6 TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    Internet TEXT COLLATE NOCASE,
    PlannerNotes TEXT COLLATE NOCASE,
    Memo TEXT COLLATE NOCASE,
    Uid TEXT
);

-- Spouse, children and other family members of a person (PersonID = Person.ID).
CREATE TABLE IF NOT EXISTS Dependent (
    DependentID INTEGER PRIMARY KEY NOT NULL,
    PersonID INTEGER,
    FirstName TEXT COLLATE NOCASE,
    MiddleName TEXT COLLATE NOCASE,
    LastName TEXT COLLATE NOCASE,
    Spouse SMALLINT,
    BirthMonth TEXT COLLATE NOCASE,
    BirthDate INTEGER,
    BirthYear TEXT COLLATE NOCASE,
    SSN TEXT COLLATE NOCASE,
    Memo TEXT COLLATE NOCASE,
    Uid TEXT
);

-- Report work tables, emptied and refilled before each report.
CREATE TABLE IF NOT EXISTS TempDayPlannerPerson (
    ID INTEGER,
    FirstName TEXT COLLATE NOCASE,
    SpouseName TEXT COLLATE NOCASE,
    LastName TEXT COLLATE NOCASE,
    ConcatenatedName TEXT COLLATE NOCASE,
    Company TEXT COLLATE NOCASE,
    SSN TEXT COLLATE NOCASE,
    Internet TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    AddressOne TEXT COLLATE NOCASE,
    AddressTwo TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    State TEXT COLLATE NOCASE,
    ZipCode TEXT COLLATE NOCASE,
    CityStateZipCountry TEXT COLLATE NOCASE,
    PlannerNotes TEXT COLLATE NOCASE,
    PhoneNumber1 TEXT COLLATE NOCASE,
    PhoneNumber2 TEXT COLLATE NOCASE,
    PhoneNumber3 TEXT COLLATE NOCASE,
    PhoneNumber4 TEXT COLLATE NOCASE,
    PhoneNumber5 TEXT COLLATE NOCASE,
    PhoneNumber6 TEXT COLLATE NOCASE,
    PhoneType1 TEXT COLLATE NOCASE,
    PhoneType2 TEXT COLLATE NOCASE,
    PhoneType3 TEXT COLLATE NOCASE,
    PhoneType4 TEXT COLLATE NOCASE,
    PhoneType5 TEXT COLLATE NOCASE,
    PhoneType6 TEXT COLLATE NOCASE,
    LLetters TEXT COLLATE NOCASE,
    RLetters TEXT COLLATE NOCASE,
    BirthMonth TEXT COLLATE NOCASE,
    BirthDate INTEGER,
    BirthYear TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS TempDayPlannerBusiness (
    BusinessName TEXT COLLATE NOCASE,
    AccountNumber TEXT COLLATE NOCASE,
    ContactPerson TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    AddressOne TEXT COLLATE NOCASE,
    AddressTwo TEXT COLLATE NOCASE,
    CityStateZipCountry TEXT COLLATE NOCASE,
    PlannerNotes TEXT COLLATE NOCASE,
    PhoneNumber1 TEXT COLLATE NOCASE,
    PhoneNumber2 TEXT COLLATE NOCASE,
    PhoneNumber3 TEXT COLLATE NOCASE,
    PhoneNumber4 TEXT COLLATE NOCASE,
    PhoneNumber5 TEXT COLLATE NOCASE,
    PhoneNumber6 TEXT COLLATE NOCASE,
    PhoneType1 TEXT COLLATE NOCASE,
    PhoneType2 TEXT COLLATE NOCASE,
    PhoneType3 TEXT COLLATE NOCASE,
    PhoneType4 TEXT COLLATE NOCASE,
    PhoneType5 TEXT COLLATE NOCASE,
    PhoneType6 TEXT COLLATE NOCASE,
    LLetters TEXT COLLATE NOCASE,
    RLetters TEXT COLLATE NOCASE,
    Memo TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS TempDayPlannerNotes (
    Name TEXT COLLATE NOCASE,
    Memo TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS TempDayPlannerPersonBatch (
    ID INTEGER,
    FirstName TEXT COLLATE NOCASE,
    LastName TEXT COLLATE NOCASE,
    Letters TEXT COLLATE NOCASE,
    BirthMonth TEXT COLLATE NOCASE,
    BirthDate INTEGER,
    BirthYear TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS TempDayPlannerBusinessBatch (
    BusinessID INTEGER,
    BusinessName TEXT COLLATE NOCASE,
    Letters TEXT COLLATE NOCASE
);

-- Indexes for the record indexes (only the IDs, so reading them does not read every row), the
-- searches, letter ranges, months and the dependents of a person.
CREATE INDEX IF NOT EXISTS idxPersonID ON Person (ID);
CREATE INDEX IF NOT EXISTS idxBusinessID ON Business (BusinessID);
CREATE INDEX IF NOT EXISTS idxPersonLastName ON Person (LastName);
CREATE INDEX IF NOT EXISTS idxPersonFirstName ON Person (FirstName);
CREATE INDEX IF NOT EXISTS idxPersonCompany ON Person (Company);
CREATE INDEX IF NOT EXISTS idxPersonBirthMonth ON Person (BirthMonth);
CREATE INDEX IF NOT EXISTS idxBusinessBusinessName ON Business (BusinessName);
CREATE INDEX IF NOT EXISTS idxBusinessContactPerson ON Business (ContactPerson);
CREATE INDEX IF NOT EXISTS idxBusinessAccountNumber ON Business (AccountNumber);
CREATE INDEX IF NOT EXISTS idxDependentPersonID ON Dependent (PersonID);
CREATE INDEX IF NOT EXISTS idxDependentFirstName ON Dependent (FirstName);
CREATE INDEX IF NOT EXISTS idxDependentLastName ON Dependent (LastName);
CREATE INDEX IF NOT EXISTS idxDependentBirthMonth ON Dependent (BirthMonth);
CREATE INDEX IF NOT EXISTS idxDependentSpouse ON Dependent (Spouse, PersonID);
CREATE INDEX IF NOT EXISTS idxPersonUid ON Person (Uid);
CREATE INDEX IF NOT EXISTS idxBusinessUid ON Business (Uid);
CREATE INDEX IF NOT EXISTS idxDependentUid ON Dependent (Uid);

-- A row without a UID gets a random one (a version 4 UUID), whoever writes it: a new row, and
-- a UID set to nothing. Only SQLite's own functions, so any SQLite program can write the book.
CREATE VIEW IF NOT EXISTS NewUid AS
SELECT lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' ||
             substr(hex(randomblob(2)), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1) ||
             substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6))) AS Uid;
CREATE TRIGGER IF NOT EXISTS trgPersonUidNew AFTER INSERT ON Person
WHEN NEW.Uid IS NULL OR NEW.Uid = ''
BEGIN
    UPDATE Person SET Uid = (SELECT Uid FROM NewUid) WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER IF NOT EXISTS trgPersonUidKept AFTER UPDATE OF Uid ON Person
WHEN NEW.Uid IS NULL OR NEW.Uid = ''
BEGIN
    UPDATE Person SET Uid = (SELECT Uid FROM NewUid) WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER IF NOT EXISTS trgBusinessUidNew AFTER INSERT ON Business
WHEN NEW.Uid IS NULL OR NEW.Uid = ''
BEGIN
    UPDATE Business SET Uid = (SELECT Uid FROM NewUid) WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER IF NOT EXISTS trgBusinessUidKept AFTER UPDATE OF Uid ON Business
WHEN NEW.Uid IS NULL OR NEW.Uid = ''
BEGIN
    UPDATE Business SET Uid = (SELECT Uid FROM NewUid) WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER IF NOT EXISTS trgDependentUidNew AFTER INSERT ON Dependent
WHEN NEW.Uid IS NULL OR NEW.Uid = ''
BEGIN
    UPDATE Dependent SET Uid = (SELECT Uid FROM NewUid) WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER IF NOT EXISTS trgDependentUidKept AFTER UPDATE OF Uid ON Dependent
WHEN NEW.Uid IS NULL OR NEW.Uid = ''
BEGIN
    UPDATE Dependent SET Uid = (SELECT Uid FROM NewUid) WHERE rowid = NEW.rowid;
END;

-- Rows of a book made before UIDs get theirs here.
UPDATE Person SET Uid = NULL WHERE Uid IS NULL OR Uid = '';
UPDATE Business SET Uid = NULL WHERE Uid IS NULL OR Uid = '';
UPDATE Dependent SET Uid = NULL WHERE Uid IS NULL OR Uid = '';

-- CardDAV sync: the address book on the server this book is synced with (one row), and each
-- card of it as of the last sync. Hash is the hash of the record's values as they were then,
-- so a record changed since is told apart; Card is the server's card when it holds more than
-- the book keeps, merged into on the next upload; Kind "Pending" is a card not yet taken into
-- the book (a dependent whose person is not here yet).
CREATE TABLE IF NOT EXISTS SyncCollection (
    ID INTEGER PRIMARY KEY NOT NULL,
    Server TEXT,
    Url TEXT,
    SyncToken TEXT
);
CREATE TABLE IF NOT EXISTS SyncItem (
    Href TEXT PRIMARY KEY NOT NULL,
    Uid TEXT NOT NULL,
    Kind TEXT NOT NULL,
    ETag TEXT,
    Hash BLOB,
    Card BLOB
);
CREATE INDEX IF NOT EXISTS idxSyncItemUid ON SyncItem (Uid);
