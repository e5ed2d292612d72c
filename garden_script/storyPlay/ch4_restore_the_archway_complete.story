function RunScript()
	ExcuteRepair("reza", {questId = "ch4_restore_the_archway", state = "complete", auto = "true"})
	AddLastAction()
end
