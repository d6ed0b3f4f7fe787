-- Routines the client calls. Ids come as t_id so that integer and numeric
-- arguments (bound parameters or literals) both resolve.
SET ROLE sys;

CREATE FUNCTION accounts_dep.smena__accept_row(p_id t_id)
RETURNS void LANGUAGE sql AS
$$ UPDATE accounts_dep.smena SET ok = 'ok' WHERE id = p_id $$;

-- What is left of a lot after every record's consumption from it.
CREATE FUNCTION accounts_dep.consignment_rest(p_id_cons t_id)
RETURNS double precision LANGUAGE sql STABLE AS
$$
SELECT c.f_qty - coalesce((SELECT sum(u.f_qty_use)
                             FROM accounts_dep.smena_gds_use u
                            WHERE u.id_cons_use = c.id), 0)
  FROM cmn_gds_and_srv.consignment c
 WHERE c.id = p_id_cons
$$;

-- Every lot of a goods item: heat number, store, what is left.
CREATE FUNCTION accounts_dep.show_consignment(p_id_gds t_id)
RETURNS TABLE (id t_id, s_full_caption text) LANGUAGE sql STABLE AS
$$
SELECT c.id,
       format('пл. %s, %s, ост. %s', c.s_heat_no, c.s_store,
              accounts_dep.qty_text(accounts_dep.consignment_rest(c.id)))
  FROM cmn_gds_and_srv.consignment c
 WHERE c.id_gds = p_id_gds
 ORDER BY c.d_date, c.id
$$;

-- The lots a record can still take a goods item from: received by the
-- record's date (any date while the record does not exist) and not used up.
CREATE FUNCTION accounts_dep.show_cons_by_smena(p_id_smena t_id, p_id_gds t_id)
RETURNS TABLE (id t_id, s_full_caption text, f_cons_qty double precision)
LANGUAGE sql STABLE AS
$$
SELECT l.id, l.caption, l.rest
  FROM (SELECT c.id, c.d_date,
               format('пл. %s, %s, от %s', c.s_heat_no, c.s_store,
                      to_char(c.d_date, 'dd.mm.yyyy')) AS caption,
               accounts_dep.consignment_rest(c.id) AS rest
          FROM cmn_gds_and_srv.consignment c
         WHERE c.id_gds = p_id_gds
           AND c.d_date <= coalesce((SELECT s.data FROM accounts_dep.smena s
                                      WHERE s.id = p_id_smena), c.d_date)) l
 WHERE round(l.rest::numeric, 3) > 0
 ORDER BY l.d_date, l.id
$$;

-- The requisition line of a record, captioned as in v_mnf_requisition_item.
CREATE FUNCTION accounts_dep.get_doc_item_caption_by_smena(p_id_smena t_id)
RETURNS TABLE (id t_id, s_caption text) LANGUAGE sql STABLE AS
$$
SELECT i.id, i.s_caption
  FROM accounts_dep.smena s
  JOIN accounts_dep.v_mnf_requisition_item i ON i.id = s.id_doc_item
 WHERE s.id = p_id_smena
$$;

RESET ROLE;
