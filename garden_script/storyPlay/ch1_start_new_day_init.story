function RunScript()
	SetBirdToPoint("reza", {x = "4200", y = "6450", skin = "", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "4700", y = "6100", time = "1.5", canvScale = "0.6", delay = "1.5"})
	WalkToPoint("reza", {x = "4700", y = "6200", speed = "120", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "D_stretch", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ExcuteRepair("reza", {questId = "ch1_start_new_day", state = "init", auto = "true"})
	StartDrama("reza", {id = "ch1_start_new_day_init"})
	AddLastAction()
end
