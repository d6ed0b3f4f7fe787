-- The workshop's own schema belongs to its application account sys; the
-- enterprise schemas stay with the administrator and are read-only to sys.
CREATE SCHEMA accounts_dep AUTHORIZATION sys;
CREATE SCHEMA cmn_contractor;
CREATE SCHEMA hrms_staffpos;
CREATE SCHEMA hrms_movement;
CREATE SCHEMA mnf_doc;
CREATE SCHEMA cmn_gds_and_srv;

-- Unqualified names in the client's SQL (OPER, IZDEL, VID_OPER, iif) resolve
-- here. The date style stays the server's default, as on the workshop's
-- server: no statement may depend on it.
DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET search_path = accounts_dep, public', current_database());
END $$;
