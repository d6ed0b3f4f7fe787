-- The other systems' own indexes on what the workshop's queries join and filter.
-- No index on a person's code read as an integer: it would refuse a person
-- whose code is not digits, and that person belongs to the personnel system.
CREATE INDEX person_s_code ON cmn_contractor.person (s_code);
CREATE INDEX movement_id_employee ON hrms_movement.movement (id_employee);
CREATE INDEX doc_item_id_doc ON mnf_doc.doc_item (id_doc);
CREATE INDEX consignment_id_gds ON cmn_gds_and_srv.consignment (id_gds, d_date);
CREATE INDEX gds_id_izdel ON cmn_gds_and_srv.gds (id_izdel);
