function RunScript()
	SetBirdToPoint("reza", {x = "8300", y = "6200", skin = "apron", animation = "", delay = "0"})
	SetBirdToPoint("george", {x = "8600", y = "6250", skin = "", animation = "", delay = "0"})
	PlayAnimation("george", {animation = "UL_consider3", loop = "-1", skin = "default", dir = "1", name = "george"})
	ExcuteRepair("reza", {questId = "ch4_roll_out_a_carpet", state = "complete", auto = "true"})
	PlayAnimation("reza", {animation = "DR_happy", loop = "-1", skin = "default", dir = "1", name = "reza"})
	StartDrama("reza", {id = "ch4_roll_carpet_down_aisle"})
	AddLastAction()
end
