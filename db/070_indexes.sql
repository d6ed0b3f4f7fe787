-- Indexes for the client's queries: the journal (date and shift), the timesheet
-- (month), the record editor's material and brigade lists and the price lists.
-- No index on a person's code read as an integer: it would refuse a person
-- whose code is not digits, and that person belongs to the personnel system.
SET ROLE sys;
CREATE INDEX smena_data_smena ON accounts_dep.smena (data, smena);
CREATE INDEX smena_w_id_smena_data ON accounts_dep.smena (w_id, smena, data);
CREATE INDEX smena_id_doc ON accounts_dep.smena (id_doc);
CREATE INDEX h_tabel_month_year ON accounts_dep.h_tabel (month, year);
CREATE INDEX h_tabel_w_id_smena_month_year ON accounts_dep.h_tabel (w_id, smena, month, year);
CREATE INDEX smena_gds_use_id_smena ON accounts_dep.smena_gds_use (id_smena);
CREATE INDEX smena_gds_use_id_cons_use ON accounts_dep.smena_gds_use (id_cons_use);
CREATE INDEX person_temp_id_smena ON accounts_dep.person_temp (id_smena);
CREATE INDEX norm_o_id ON accounts_dep.norm (o_id);
CREATE INDEX oper_i_id ON accounts_dep.oper (i_id);
RESET ROLE;

CREATE INDEX person_s_code ON cmn_contractor.person (s_code);
CREATE INDEX movement_id_employee ON hrms_movement.movement (id_employee);
CREATE INDEX doc_item_id_doc ON mnf_doc.doc_item (id_doc);
CREATE INDEX consignment_id_gds ON cmn_gds_and_srv.consignment (id_gds, d_date);
CREATE INDEX gds_id_izdel ON cmn_gds_and_srv.gds (id_izdel);
