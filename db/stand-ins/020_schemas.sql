-- The schemas of the enterprise's other systems; they stay with the
-- administrator, and the workshop's account may only read them.
CREATE SCHEMA cmn_contractor;
CREATE SCHEMA hrms_staffpos;
CREATE SCHEMA hrms_movement;
CREATE SCHEMA mnf_doc;
CREATE SCHEMA cmn_gds_and_srv;
