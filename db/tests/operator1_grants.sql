-- operator1: a test login that works in accounts_dep with the built-in
-- account's rights but owns nothing, and may only read the other systems'
-- schemas. Not part of a site's install; scripts/pg grants it after install.
GRANT USAGE ON SCHEMA cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv
  TO operator1;
GRANT SELECT ON ALL TABLES IN SCHEMA cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv
  TO operator1;

GRANT USAGE ON SCHEMA accounts_dep TO operator1;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA accounts_dep TO operator1;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA accounts_dep TO operator1;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA accounts_dep TO operator1;

-- The server decides what a personal account may do by its group role; this
-- test login does what the built-in account does.
GRANT piecework_admin TO operator1;
