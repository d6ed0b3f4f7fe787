-- Who owns what; run as vesna_admin.
SELECT pg_temp.expect(
  (SELECT string_agg(format('%s %s', n.nspname, pg_get_userbyid(n.nspowner)), ', ' ORDER BY n.nspname)
     FROM pg_namespace n
    WHERE n.nspname IN ('accounts_dep', 'cmn_contractor', 'hrms_movement', 'hrms_staffpos', 'mnf_doc', 'cmn_gds_and_srv')) =
  'accounts_dep piecework_owner, cmn_contractor vesna_admin, cmn_gds_and_srv vesna_admin, hrms_movement vesna_admin, '
  'hrms_staffpos vesna_admin, mnf_doc vesna_admin',
  'schema owners');
SELECT pg_temp.expect(NOT EXISTS (
  SELECT 1 FROM pg_class c WHERE c.relnamespace = 'accounts_dep'::regnamespace AND c.relowner <> 'piecework_owner'::regrole
  UNION ALL
  SELECT 1 FROM pg_proc p WHERE p.pronamespace = 'accounts_dep'::regnamespace AND p.proowner <> 'piecework_owner'::regrole),
  'piecework_owner owns everything in accounts_dep');
SELECT pg_temp.expect(NOT EXISTS (
  SELECT 1 FROM pg_class c WHERE c.relowner = 'operator1'::regrole
  UNION ALL SELECT 1 FROM pg_proc p WHERE p.proowner = 'operator1'::regrole
  UNION ALL SELECT 1 FROM pg_namespace n WHERE n.nspowner = 'operator1'::regrole),
  'operator1 owns nothing');
SELECT pg_temp.expect(NOT EXISTS (
  SELECT 1 FROM pg_db_role_setting s WHERE s.setrole IN ('sys'::regrole, 'operator1'::regrole)),
  'no role setting overrides the database search path');
