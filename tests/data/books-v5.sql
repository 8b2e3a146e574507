-- Books of schema version 5, as quorva of that version made them: `quorva init books.db --year
-- 2012 --demo`; over the bus a PostBatch of a payout to the bank (199,90 from 1210 to 1360,
-- code 7AB12345CD6789012) and a purchase (code T-2), and a PostBatch of one row without a code
-- in range PP. Dumped with `sqlite3 books.db .dump`, which leaves out the version: the last line
-- sets it.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE books (id INTEGER PRIMARY KEY CHECK (id = 1), booking_year INTEGER NOT NULL,
  last_batch INTEGER NOT NULL DEFAULT 0);
INSERT INTO books VALUES(1,2012,2);
CREATE TABLE accounts (
  number INTEGER PRIMARY KEY, name TEXT NOT NULL, balance_cents INTEGER NOT NULL DEFAULT 0,
  reserved_2 INTEGER NOT NULL DEFAULT 0, reserved_3 INTEGER NOT NULL DEFAULT 0,
  ignore_tax_key INTEGER NOT NULL DEFAULT 0, reserved_5 INTEGER NOT NULL DEFAULT 0,
  tax_key INTEGER NOT NULL DEFAULT 0, reserved_7 INTEGER NOT NULL DEFAULT 0,
  reserved_8 INTEGER NOT NULL DEFAULT 0, reserved_text_9 TEXT NOT NULL DEFAULT '',
  reserved_text_10 TEXT NOT NULL DEFAULT '', reserved_11 INTEGER NOT NULL DEFAULT 0);
INSERT INTO accounts VALUES(1000,'Kasse',35050,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(1200,'Bank',1520000,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(1210,'PayPal',123456,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(1360,'Geldtransit',0,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(3400,'Wareneingang 19 % Vorsteuer',0,0,0,0,0,9,0,0,'','',0);
INSERT INTO accounts VALUES(4970,'Nebenkosten des Geldverkehrs',0,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(4980,'Betriebsbedarf',0,0,0,0,0,0,0,0,'','',0);
INSERT INTO accounts VALUES(8300,'Erlöse 7 % USt',0,0,0,0,0,2,0,0,'','',0);
INSERT INTO accounts VALUES(8400,'Erlöse 19 % USt',0,0,0,0,0,3,0,0,'','',0);
CREATE TABLE ranges (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,
  next_number INTEGER NOT NULL);
INSERT INTO ranges VALUES(1,'RE',172);
INSERT INTO ranges VALUES(2,'PP',2);
INSERT INTO ranges VALUES(3,'BA',1);
CREATE TABLE batch (
  id INTEGER PRIMARY KEY, batch_number INTEGER NOT NULL, line INTEGER NOT NULL,
  original TEXT NOT NULL, split INTEGER NOT NULL, booking_date TEXT NOT NULL,
  entry_date TEXT NOT NULL, range TEXT NOT NULL, document_number INTEGER, text TEXT NOT NULL,
  amount_cents INTEGER NOT NULL, debit INTEGER, credit INTEGER NOT NULL,
  tax_key INTEGER NOT NULL, reserved_text_10 TEXT NOT NULL, reserved_text_11 TEXT NOT NULL,
  currency TEXT NOT NULL);
INSERT INTO batch VALUES(1,1,1,'05.03.2012;14.03.2012;"RE";170;"Auszahlung Bank";199,90;1360;1210;0;"";"";"EUR"',0,'05.03.2012','14.03.2012','RE',170,'Auszahlung Bank',19990,1360,1210,0,'','','EUR');
INSERT INTO batch VALUES(2,1,2,'06.03.2012;14.03.2012;"RE";171;"Bestellung 4711";12,50;4980;1210;0;"";"";"EUR"',0,'06.03.2012','14.03.2012','RE',171,'Bestellung 4711',1250,4980,1210,0,'','','EUR');
INSERT INTO batch VALUES(3,2,1,'07.03.2012;14.03.2012;"PP";1;"Umbuchung";50,00;1360;1210;0;"";"";"EUR"',0,'07.03.2012','14.03.2012','PP',1,'Umbuchung',5000,1360,1210,0,'','','EUR');
CREATE TABLE debtors (
  number INTEGER PRIMARY KEY, arg1 INTEGER NOT NULL,
  designation TEXT NOT NULL, customer_number TEXT NOT NULL, salutation TEXT NOT NULL,
  company TEXT NOT NULL, name TEXT NOT NULL, addition TEXT NOT NULL, street TEXT NOT NULL,
  postcode TEXT NOT NULL, city TEXT NOT NULL, country TEXT NOT NULL,
  contact_person TEXT NOT NULL, phone TEXT NOT NULL, fax TEXT NOT NULL, email TEXT NOT NULL,
  bank TEXT NOT NULL, bank_code TEXT NOT NULL, account_number TEXT NOT NULL,
  iban_swift TEXT NOT NULL, term_days INTEGER NOT NULL, discount_days INTEGER NOT NULL,
  discount_hundredths INTEGER NOT NULL, notes TEXT NOT NULL, direct_debit INTEGER NOT NULL);
CREATE TABLE posted_codes (id INTEGER PRIMARY KEY, code TEXT NOT NULL,
  batch_number INTEGER NOT NULL, range TEXT NOT NULL, document_number INTEGER NOT NULL);
INSERT INTO posted_codes VALUES(1,'7AB12345CD6789012',1,'RE',170);
INSERT INTO posted_codes VALUES(2,'T-2',1,'RE',171);
CREATE INDEX posted_codes_by_code ON posted_codes (code);
CREATE INDEX posted_codes_by_batch ON posted_codes (batch_number);
COMMIT;
PRAGMA user_version=5;
