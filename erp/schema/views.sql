-- Views that answer per session user: what the user may see of warehouses and entities follows
-- the companies the user may see (KORVA.EMPRESAS_PERMITIDAS, see server/server.sql). USER() is
-- the session user of the engine.

-- Active warehouses of the companies the session user may see.
CREATE VIEW "KORVA_MAT.V_ALMOXARIFADO" AS
  SELECT A.CODIGO_ALMOXARIFADO, A.CODIGO_EMPRESA, A.NOME, A.ATIVO
    FROM "KORVA_MAT.ALMOXARIFADO" A
   WHERE A.ATIVO = 1
     AND A.CODIGO_EMPRESA IN (SELECT X.CODIGO_EMPRESA FROM "KORVA.EMPRESAS_PERMITIDAS" X);

-- Entities shared by all companies, and those registered by a company the user may see.
-- Inactive entities stay listed: the editor refuses them with its own message.
CREATE VIEW "KORVA_VEN.V_ENTIDADE" AS
  SELECT E.ID_ENTIDADE, E.CODIGO_ENTIDADE, E.NOME, E.FANTASIA, E.TIPO_ENTIDADE, E.CPF_CNPJ,
         E.CIDADE, E.UF, E.CODIGO_EMPRESA, E.ATIVA
    FROM "KORVA_VEN.ENTIDADE" E
   WHERE E.CODIGO_EMPRESA IS NULL
      OR E.CODIGO_EMPRESA IN (SELECT X.CODIGO_EMPRESA FROM "KORVA.EMPRESAS_PERMITIDAS" X);
