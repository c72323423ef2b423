-- Objects behind the ERP's server routines: database users and their passwords, the role
-- password, the ERP's per-user rights and permitted companies, the rows of the table function
-- of the DANFE substitution fields and the log of the stand-in routines. Runs after the schema
-- scripts (the view of permitted companies reads KORVA_FIS.EMPRESA).

-- Database users, as the dictionary lists them (lookups read USERNAME and ACCOUNT_STATUS).
CREATE TABLE DBA_USERS (
  USERNAME           VARCHAR2(30) NOT NULL,
  USER_ID            NUMBER(10) NOT NULL,
  ACCOUNT_STATUS     VARCHAR2(32) DEFAULT 'OPEN' NOT NULL,
  DEFAULT_TABLESPACE VARCHAR2(30) DEFAULT 'USERS',
  CREATED            DATE,
  CONSTRAINT PK_DBA_USERS PRIMARY KEY (USERNAME)
);

CREATE VIEW ALL_USERS AS
  SELECT U.USERNAME, U.USER_ID, U.CREATED FROM DBA_USERS U;

-- Password hashes of the users (libsodium's crypto_pwhash string: algorithm, limits and salt
-- travel with the hash). Kept apart from DBA_USERS, which every lookup may read.
CREATE TABLE "KORVA$USER_PASSWORDS" (
  USERNAME      VARCHAR2(30) NOT NULL,
  PASSWORD_HASH VARCHAR2(255) NOT NULL,
  CONSTRAINT "PK_KORVA$USER_PASSWORDS" PRIMARY KEY (USERNAME),
  CONSTRAINT "FK_KORVA$USER_PASSWORDS_USER" FOREIGN KEY (USERNAME)
    REFERENCES DBA_USERS (USERNAME) ON DELETE CASCADE
);

-- Password-protected roles (SET ROLE ... IDENTIFIED BY).
CREATE TABLE "KORVA$ROLES" (
  ROLE          VARCHAR2(30) NOT NULL,
  PASSWORD_HASH VARCHAR2(255) NOT NULL,
  CONSTRAINT "PK_KORVA$ROLES" PRIMARY KEY (ROLE)
);

-- The ERP's rights of a user: 1 in a NO_ column withholds that right; TODAS_EMPRESAS = 1 lets
-- the user see every company, also those created later.
CREATE TABLE "KORVA.PERMISSAO_USUARIO" (
  USUARIO        VARCHAR2(30) NOT NULL,
  NO_INSERT      NUMBER(1) DEFAULT 0,
  NO_UPDATE      NUMBER(1) DEFAULT 0,
  NO_DELETE      NUMBER(1) DEFAULT 0,
  TODAS_EMPRESAS NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_PERMISSAO_USUARIO PRIMARY KEY (USUARIO)
);

-- Companies a user may see besides TODAS_EMPRESAS.
CREATE TABLE "KORVA.USUARIO_EMPRESA" (
  USUARIO        VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA NUMBER(4) NOT NULL,
  CONSTRAINT PK_USUARIO_EMPRESA PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

CREATE INDEX "IX_KORVA.USUARIO_EMPRESA_EMPRESA" ON "KORVA.USUARIO_EMPRESA" (CODIGO_EMPRESA);

-- The companies the session user may see. USER() is the session user of the engine.
CREATE VIEW "KORVA.EMPRESAS_PERMITIDAS" AS
  SELECT E.CODIGO_EMPRESA
    FROM "KORVA_FIS.EMPRESA" E
   WHERE EXISTS (SELECT 1 FROM "KORVA.PERMISSAO_USUARIO" P
                  WHERE P.USUARIO = USER() AND P.TODAS_EMPRESAS = 1)
      OR EXISTS (SELECT 1 FROM "KORVA.USUARIO_EMPRESA" U
                  WHERE U.USUARIO = USER() AND U.CODIGO_EMPRESA = E.CODIGO_EMPRESA);

-- Rows of the table function KORVA_NFE.PKG_NOTA_FISCAL.PPL_VARIAVEIS_DADOS_INFCPL: the fields
-- that the invoice's additional-data template may contain.
CREATE TABLE "KORVA_NFE.PKG_NOTA_FISCAL.PPL_VARIAVEIS_DADOS_INFCPL" (
  CAMPO       VARCHAR2(60) NOT NULL,
  SIGNIFICADO VARCHAR2(200),
  CONSTRAINT PK_PPL_VARIAVEIS_DADOS_INFCPL PRIMARY KEY (CAMPO)
);

INSERT INTO "KORVA_NFE.PKG_NOTA_FISCAL.PPL_VARIAVEIS_DADOS_INFCPL" (CAMPO, SIGNIFICADO) VALUES
  ('<numero_pedido>', 'Número do pedido de venda'),
  ('<numero_pedido_cliente>', 'Número do pedido informado pelo cliente'),
  ('<nome_vendedor>', 'Nome do representante do pedido'),
  ('<codigo_cliente>', 'Código do cliente'),
  ('<numero_romaneio>', 'Número do romaneio de expedição'),
  ('<placa_veiculo>', 'Placa do veículo do romaneio'),
  ('<nome_motorista>', 'Nome do motorista do romaneio'),
  ('<data_vencimento>', 'Datas de vencimento das parcelas'),
  ('<valor_parcelas>', 'Valores das parcelas'),
  ('<condicao_pagamento>', 'Descrição da condição de pagamento'),
  ('<peso_liquido>', 'Peso líquido total da nota'),
  ('<peso_bruto>', 'Peso bruto total da nota'),
  ('<observacao_pedido>', 'Observação do pedido de venda'),
  ('<local_entrega>', 'Endereço de entrega do pedido'),
  ('<valor_icms_st>', 'Valor do ICMS substituição tributária'),
  ('<valor_fcp>', 'Valor do Fundo de Combate à Pobreza'),
  ('<valor_aproximado_tributos>', 'Valor aproximado dos tributos (Lei 12.741/2012)'),
  ('<trecho_observacoes_consumidor_final>',
   'Trecho impresso somente para consumidor final (entre início e final do trecho)');

-- Calls of the routines whose real work lies outside this database (recalculations, the
-- processes the jobs run), so that a test or a person can see that they ran and with what.
CREATE TABLE "KORVA$CALL_LOG" (
  ID             INTEGER PRIMARY KEY,
  CALLED_AT      DATE NOT NULL,
  USERNAME       VARCHAR2(30),
  CODIGO_EMPRESA NUMBER(4),
  ROUTINE        VARCHAR2(100) NOT NULL,
  ARGUMENTS      VARCHAR2(4000)
);

-- The procedures the server can run, as the dictionary lists them: read from the engine's
-- routine registry on every query (KORVA$PROCEDURES), so it never lags behind the build.
CREATE VIEW ALL_PROCEDURES AS
  SELECT P.OWNER, P.OBJECT_NAME, P.PROCEDURE_NAME FROM "KORVA$PROCEDURES" P;
