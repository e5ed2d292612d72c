function RunScript()
	SetBirdToPoint("reza", {x = "7350", y = "6900", skin = "apron", animation = "", delay = "0"})
	SetBirdToPoint("george", {x = "7650", y = "6750", skin = "", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "7500", y = "6750", time = "1", canvScale = "0.6", delay = "1"})
	ExcuteRepair("reza", {questId = "ch4_set_up_table_and_seating", state = "init", auto = "true"})
	PlayAnimation("george", {animation = "UL_consider2", loop = "-1", skin = "default", dir = "1", name = "george"})
	StartDrama("reza", {id = "ch4_set_up_table_and_seating_init"})
	AddLastAction()
end
