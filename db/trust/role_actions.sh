#!/usr/bin/env bash
# role x action table against a server at $1 (socket folder), db vesna_dev.
set -uo pipefail
host=$1
admin() { PGOPTIONS="-c client_min_messages=warning" psql -X -q -At -v ON_ERROR_STOP=1 -h "$host" -U vesna_admin -d vesna_dev "$@"; }
as() { local who=$1; shift; PGPASSWORD=pw PGOPTIONS="-c client_min_messages=warning" psql -X -q -At -v ON_ERROR_STOP=1 -h "$host" -U "$who" -d vesna_dev "$@" 2>&1; }
admin <<'SQL'
DO $$ DECLARE r text; BEGIN
FOREACH r IN ARRAY ARRAY['t_admin','t_econ','t_insp','t_oper','t_none'] LOOP
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = r) THEN EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', r, 'pw'); END IF;
END LOOP; END $$;
GRANT piecework_admin TO t_admin; GRANT piecework_economist TO t_econ;
GRANT piecework_inspector TO t_insp; GRANT piecework_operator TO t_oper;
GRANT USAGE ON SCHEMA accounts_dep, piecework_audit TO t_none; GRANT SELECT ON ALL TABLES IN SCHEMA accounts_dep TO t_none;
SQL
fresh() {  # an open record with a material line; prints its id
  admin -c "delete from piecework_audit.closed_month" -c "
    insert into accounts_dep.smena (w_id, i_id, kol_vo, time, data, smena, ok) values (1, 1, 5, 8, '2024-03-04', 1, 'no') returning id" | tail -1
}
mat() { admin -c "insert into accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use) values ($1, 20, 1, 100)"; }
accept_() { admin -c "update accounts_dep.smena set ok='ok' where id=$1"; }
fails=0
check() { # who action expect(ok|refused) sql [setup]
  local who=$1 action=$2 expect=$3 sql=$4 out rc
  out=$(as "$who" -c "$sql"); rc=$?
  if [[ $expect == ok && $rc -ne 0 ]] || [[ $expect == refused && $rc -eq 0 ]]; then
    echo "FAIL $who $action: expected $expect, got rc=$rc: $out"; fails=$((fails+1))
  else
    echo "ok   $who $action -> $expect ${out:+($(echo "$out" | head -1 | cut -c1-110))}"
  fi
}
for who in t_admin t_econ t_insp t_oper t_none; do
  case $who in t_admin) add=ok chg=ok del=ok acc=ok chga=ok unacc=ok mat=ok mata=ok ts=ok;;
    t_oper) add=ok chg=ok del=ok acc=refused chga=refused unacc=refused mat=ok mata=refused ts=ok;;
    t_insp) add=refused chg=refused del=refused acc=ok chga=refused unacc=refused mat=refused mata=refused ts=refused;;
    *) add=refused chg=refused del=refused acc=refused chga=refused unacc=refused mat=refused mata=refused ts=refused;;
  esac
  check $who add $add "insert into accounts_dep.smena (w_id, i_id, kol_vo, data, smena) values (1,1,1,'2024-03-04',1)"
  id=$(fresh); check $who change $chg "update accounts_dep.smena set kol_vo=7 where id=$id"
  id=$(fresh); check $who delete $del "delete from accounts_dep.smena where id=$id"
  id=$(fresh); mat $id; check $who accept $acc "select accounts_dep.smena__accept_row($id)"
  id=$(fresh); check $who accept+change refused "update accounts_dep.smena set ok='ok', kol_vo=9 where id=$id"
  [[ $who == t_admin ]] && true
  id=$(fresh); accept_ $id; check $who change-accepted $chga "update accounts_dep.smena set kol_vo=7 where id=$id"
  id=$(fresh); accept_ $id; check $who delete-accepted $chga "delete from accounts_dep.smena where id=$id"
  id=$(fresh); accept_ $id; check $who unaccept $unacc "update accounts_dep.smena set ok='no' where id=$id"
  id=$(fresh); check $who add-material $mat "insert into accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use) values ($id, 20, 1, 100)"
  id=$(fresh); accept_ $id; check $who add-material-accepted $mata "insert into accounts_dep.smena_gds_use (id_smena, id_gds_use, f_qty_use, id_cons_use) values ($id, 20, 1, 100)"
  id=$(fresh); check $who add-member $mat "insert into accounts_dep.person_temp (id_smena, id_person) values ($id, 2)"
  check $who post-timesheet $ts "select accounts_dep.h_tabel__post_day(1, 1, '2024-03-04')"
  check $who history-insert refused "insert into piecework_audit.history (action, object) values ('x','y')"
  check $who history-delete refused "delete from piecework_audit.history"
  check $who history-update refused "update piecework_audit.history set login='x'"
  check $who write-entry refused "select piecework_audit.write_entry('x','y',1,1,null,null)"
done
echo "fails: $fails"
