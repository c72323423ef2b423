-- Objects the Oracle dictionary would provide, kept as plain tables of the file.

-- The engine may have made DUAL already when the session opened.
CREATE TABLE IF NOT EXISTS DUAL (
  DUMMY VARCHAR2(1)
);

INSERT INTO DUAL (DUMMY) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL);

-- The classic job queue. NEXT_DATE and LAST_DATE are engine dates (days since 1899-12-30);
-- INTERVAL is the Oracle expression evaluated after each run to find the next date.
CREATE TABLE DBA_JOBS (
  JOB         NUMBER(10) NOT NULL,
  LOG_USER    VARCHAR2(30),
  PRIV_USER   VARCHAR2(30),
  SCHEMA_USER VARCHAR2(30),
  LAST_DATE   DATE,
  LAST_SEC    VARCHAR2(8),
  THIS_DATE   DATE,
  THIS_SEC    VARCHAR2(8),
  NEXT_DATE   DATE NOT NULL,
  NEXT_SEC    VARCHAR2(8),
  TOTAL_TIME  NUMBER,
  BROKEN      VARCHAR2(1) DEFAULT 'N' NOT NULL,
  INTERVAL    VARCHAR2(200) NOT NULL,
  FAILURES    NUMBER(10) DEFAULT 0,
  WHAT        VARCHAR2(4000) NOT NULL,
  CONSTRAINT PK_DBA_JOBS PRIMARY KEY (JOB)
);

CREATE INDEX IX_DBA_JOBS_NEXT_DATE ON DBA_JOBS (NEXT_DATE);
