function RunScript()
	MoveCameraToPoint("reza", {x = "7250", y = "5500", time = "1.2", canvScale = "0.6", delay = "1.2"})
	StartDrama("reza", {id = "ch4_get_some_shuteye_init"})
	AddCheckPoint("reza", {event = "drama", step = "2", info = "end"})
	ExcuteRepair("reza", {questId = "ch4_get_some_shuteye", state = "init", auto = "true"})
	MoneyStatus("reza", {x = "7200", y = "5450", moeny = "600"})
	AddLastAction()
end
