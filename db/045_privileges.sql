-- sys owns accounts_dep; operator1 is a login that works there with the same
-- rights but owns nothing. Both may only read the enterprise schemas.
GRANT USAGE ON SCHEMA cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv
  TO sys, operator1;
GRANT SELECT ON ALL TABLES IN SCHEMA cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv
  TO sys, operator1;
ALTER DEFAULT PRIVILEGES IN SCHEMA cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv
  GRANT SELECT ON TABLES TO sys, operator1;

GRANT USAGE ON SCHEMA accounts_dep TO operator1;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA accounts_dep TO operator1;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA accounts_dep TO operator1;
-- Objects sys creates later (views, functions of the following files) too.
ALTER DEFAULT PRIVILEGES FOR ROLE sys IN SCHEMA accounts_dep
  GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO operator1;
ALTER DEFAULT PRIVILEGES FOR ROLE sys IN SCHEMA accounts_dep
  GRANT USAGE, SELECT ON SEQUENCES TO operator1;
ALTER DEFAULT PRIVILEGES FOR ROLE sys IN SCHEMA accounts_dep
  GRANT EXECUTE ON FUNCTIONS TO operator1;
